// Asks whether to leave the game; the back key opens it on the start menu and in the castle.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class QuitGameDlg : public BaseDialog, public SingletonComponent<QuitGameDlg> {
 public:
  static QuitGameDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // Closes the dialog, then leaves the game.
  void QuitBtnClick();
  void CloseBtnClick();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  void Close();
  // Leaves for the device's home screen. A desktop has none, so the app ends instead, through
  // the engine's quit and so the lifecycle's quit steps.
  static void GoHome2();

 protected:
  void Awake() override;
};

}  // namespace game
