// The notice that this version is no longer allowed: the store is the only way forward, and
// nothing the player does closes it.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class ForceUpdateDlg : public BaseDialog, public SingletonComponent<ForceUpdateDlg> {
 public:
  static ForceUpdateDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // The store button: opens the game's store page; the dialog stays open.
  void QuitBtnClick();
  // The back key cannot dismiss it.
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  // With animation and return handling, whatever `isAnim` says; no control calls it.
  void Close(bool isAnim);

 protected:
  void Awake() override;
};

}  // namespace game
