// The language choice: one toggle per language of the text tables, with the language's own name
// and flag; turning another one on switches the game's language at once.
#pragma once

#include <any>
#include <map>
#include <string_view>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/system/SystemLanguage.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

class MultiLanguageDlg : public BaseDialog, public SingletonComponent<MultiLanguageDlg> {
 public:
  // The template of one language's toggle: a "Flag" picture under its first child and a label.
  static constexpr std::string_view kTogglePath = "Prefabs/UI/LanguageToggle";

  static MultiLanguageDlg* Instance() { return Current(); }
  // The dialog's template; it registers the toggle template too.
  static engine::GameObject& Build(engine::Transform& parent);

  // Parent of the toggles; holds the toggle group.
  engine::Handle<engine::Transform> GridTransform;
  engine::Handle<engine::RectTransform> viewPointTransform;
  engine::Handle<engine::RectTransform> contentTransform;
  engine::Handle<engine::RectTransform> scrollViewTransform;
  // Made on the first show.
  std::map<engine::SystemLanguage, engine::Handle<engine::Toggle>> LanguageToggle;
  int32_t LanguageNum = 0;
  engine::Handle<engine::ToggleGroup> tg;

  // The castle's buttons and characters go; the toggles are made on the first show, with the
  // current language's on before any of them listens.
  void Show(const std::any& obj) override;
  // Scrolls the list so that `selected` is in view.
  void CenterToSelected(const engine::GameObject& selected);
  // The characters come back and the dialog closes with animation and return handling.
  void BtnCloseClicked();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  // With animation and return handling, whatever `isAnim` says.
  void Close(bool isAnim);
  // The toggles keep their own names in every language.
  void ChangeLangage(MessageDispatcherType iMessageType, const BusMessage& arg) override;

 protected:
  void Awake() override;

 private:
  void MakeToggles();
  static engine::GameObject& BuildToggle(engine::Transform& parent);
};

}  // namespace game
