// The notice that the connection is missing, opened by every failed online precondition.
#pragma once

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class LostNetworkDlg : public BaseDialog, public SingletonComponent<LostNetworkDlg> {
 public:
  static LostNetworkDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // The close button.
  void BtnCloseClicked();
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  // Always with the close animation and return handling, whatever `isAnim` says.
  void Close(bool isAnim);

 protected:
  void Awake() override;
};

}  // namespace game
