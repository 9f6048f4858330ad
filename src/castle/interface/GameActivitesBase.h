// A timed activity: whether it runs, when it is due to start and to end, and what it does on
// the dialog manager's opening and recovering of dialogs.
#pragma once

#include "core/types/DialogType.h"
#include "core/record/UserData.h"

namespace game {

class GameActivitesBase {
 public:
  virtual ~GameActivitesBase() = default;

  virtual bool IsRunning() = 0;
  virtual void TurnOn() = 0;
  virtual void TurnOff() = 0;
  // Each frame while it runs, with the seconds left.
  virtual void UpdateWhenRunning(float RemainingTime) = 0;
  virtual bool CheckIsTurnOn() = 0;
  virtual bool CheckIsTurnOff() = 0;
  virtual void OnDestroy() = 0;
  virtual void Init() = 0;
  virtual void WhenDlgOpen(DialogType DlgType) = 0;
  virtual void WhenDlgRecover(DialogType DlgType) = 0;

 protected:
  // The player record, set by Init.
  UserData* userData = nullptr;
};

}  // namespace game
