// The task screens' templates.
#include "castle/interface/TaskScreens.h"

#include "castle/interface/EntranceRenovatedDlg.h"
#include "castle/interface/LackOfScrollDlg.h"
#include "castle/interface/RewardItem.h"
#include "castle/interface/StageRewardDlg.h"
#include "castle/interface/TaskAndRoleDlg.h"
#include "castle/interface/TaskSonPanel.h"
#include "castle/interface/WatchVideoPanel.h"

namespace game {

// Gathers the registrations of the task screens and their parts in one call; the layouts stay with
// the classes themselves. It has to come after DialogPrefabs::Register, because these templates
// take over from the empty panels registered there.
void TaskScreens::RegisterPrefabs() {
  TaskAndRoleDlg::RegisterPrefab();
  TaskSonPanel::RegisterPrefab();
  WatchVideoPanel::RegisterPrefab();
  RewardItem::RegisterPrefab();
  StageRewardDlg::RegisterPrefab();
  EntranceRenovatedDlg::RegisterPrefab();
  LackOfScrollDlg::RegisterPrefab();
}

}  // namespace game
