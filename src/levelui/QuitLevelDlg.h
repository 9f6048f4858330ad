// The quit-level confirmation: go on playing, or give the level up (the life spent on it stays
// spent) and land on the retry screen.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class QuitLevelDlg : public BaseDialog, public SingletonComponent<QuitLevelDlg> {
 public:
  static QuitLevelDlg* Instance() { return Current(); }
  // The dialog's template, registered under its dialog path.
  static engine::GameObject& Build(engine::Transform& parent);
  static void RegisterPrefab();

  // The combo badge, with a child "Icon" image.
  engine::Handle<engine::GameObject> Combo;

  using BaseDialog::Close;
  using BaseDialog::Show;
  void Show(const std::any& obj) override;
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  // Closes the dialog the same way whatever isAnim says; the level goes on.
  void Close(bool isAnim);
  void CloseBtnClick();
  void QuitBtnClick();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
