// The loading cover shown while the game waits for the server; only the dialog manager's online
// flows open and close it.
#pragma once

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class LoadingDlg : public BaseDialog, public SingletonComponent<LoadingDlg> {
 public:
  static LoadingDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // The back key cannot dismiss it.
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;

 protected:
  void Awake() override;
};

}  // namespace game
