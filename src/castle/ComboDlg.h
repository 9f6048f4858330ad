// The combo's pop-up: what the combo gives and how long it still runs. The castle's buttons and
// characters make way for it; any tap closes it.
#pragma once

#include <any>

#include "dialogs/BaseDialog.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class ComboDlg : public BaseDialog {
 public:
  static ComboDlg* Instance() { return instance.get(); }
  static void RegisterPrefab();

  // The combo's remaining time.
  engine::Handle<engine::Text> timeText;

  using BaseDialog::Show;
  // Hides the castle's buttons and characters, then shows.
  void Show(const std::any& obj) override;
  // Shows the characters again and closes with animation; the buttons come back with the
  // close of the last dialog.
  void BtnCloseClicked();
  void PressEsc(MessageDispatcherType iMessageType, const std::any& arg) override;
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static engine::GameObject& Build(engine::Transform& parent);
  void ShowRemainingTime();

  static inline engine::Handle<ComboDlg> instance;
};

}  // namespace game
