/*
 * Decides when a timed combo may begin, writes its start and length to the player's record, and
 * ends it. The end is not stored but worked out as ComboTM + ComboStartTM and compared with
 * LifeManager::LocalSeconds(). Start sets the comboing flag that IsRunning reads, and TurnOff
 * clears it. Init picks up a combo whose time has not run out and counts it down frame by frame.
 */
#include "castle/interface/ComboActivite.h"

#include <memory>

#include "core/app/ActionUpdate.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "progression/LifeManager.h"

namespace game {

bool ComboActivite::IsDue(const UserData& record, int32_t progress, int64_t now, const DemoConfig& tuning) {
  const bool reached = progress >= tuning.ComboActiveLevel;
  if (record.ComboShowNum == 0) return reached;
  // The comparison is strict: with a start at 1000 and a cooldown of 100, 1100 is too early and
  // 1101 is due.
  return record.ComboShowNum >= 1 && reached && now - record.ComboStartTM > tuning.ComboCDTime;
}

void ComboActivite::Start(UserDataManager& records, int64_t now, const DemoConfig& tuning) {
  UserData& record = records.userData();
  GlobalVariables::SetComboNum(0);
  record.ComboShowNum += 1;
  record.ComboStartTM = now;
  records.SetIsComboing(true);
  record.ComboTM = tuning.ComboTime;
  records.TrackChange("ComboShowNum");
  records.TrackChange("ComboStartTM");
  records.TrackChange("ComboTM");
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->OpenComboDlg(kDialogDelay, true, DialogType::None);
  }
}

void ComboActivite::Init() {
  UserDataManager& records = UserDataManager::Instance();
  userData = &records.userData();
  // The callback changes this value between frames, so it lives on the heap, where it outlasts
  // Init and is shared by any copies of the callback.
  auto remaining = std::make_shared<float>(
      static_cast<float>(userData->ComboTM + userData->ComboStartTM - LifeManager::LocalSeconds()));
  if (*remaining <= 0.0f) return;
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([this, remaining](float dt) {
    // Tested before the subtraction: with 0.01 left and a frame of 0.02, this frame still runs and
    // the next one turns the combo off.
    if (*remaining <= 0.0f) {
      TurnOff();
      return true;
    }
    UpdateWhenRunning(*remaining);
    *remaining -= dt;
    return false;
  }));
}

bool ComboActivite::IsRunning() { return UserDataManager::Instance().GetIsComboing(); }

bool ComboActivite::CheckIsTurnOn() {
  UserDataManager& records = UserDataManager::Instance();
  return IsDue(records.userData(), records.GetProgress(), LifeManager::LocalSeconds(),
               PlayGameData::Instance().gameConfig);
}

bool ComboActivite::CheckIsTurnOff() {
  const UserData& record = UserDataManager::Instance().userData();
  return record.ComboTM + record.ComboStartTM - LifeManager::LocalSeconds() <= 0;
}

void ComboActivite::TurnOn() {
  // Sent before Start writes the record, so a listener called during the send still sees the
  // previous combo's values.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::ComboStart);
  Start(UserDataManager::Instance(), LifeManager::LocalSeconds(), PlayGameData::Instance().gameConfig);
}

void ComboActivite::TurnOff() {
  UserDataManager& records = UserDataManager::Instance();
  records.SetIsComboing(false);
  // With -1 the computed end lies just before the start, so CheckIsTurnOff holds; ComboStartTM is
  // kept because IsDue measures the cooldown from it.
  records.userData().ComboTM = -1;
  records.TrackChange("ComboTM");
  GlobalVariables::SetComboNum(0);
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::ComboFinish);
}

}  // namespace game
