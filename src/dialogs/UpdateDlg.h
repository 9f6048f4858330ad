// The notice that a newer version is out: the player may go to the store or carry on.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class UpdateDlg : public BaseDialog, public SingletonComponent<UpdateDlg> {
 public:
  static UpdateDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // The store button: opens the game's store page; the dialog stays open.
  void QuitBtnClick();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  // With animation and return handling, whatever `isAnim` says.
  void Close(bool isAnim);
  // Asks the boot object to go on loading (StartLoadData).
  void LoadData();

 protected:
  void Awake() override;
};

}  // namespace game
