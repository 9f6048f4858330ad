// The task screens' templates.
#include "castle/TaskScreens.h"

#include "castle/EntranceRenovatedDlg.h"
#include "castle/LackOfScrollDlg.h"
#include "castle/RewardItem.h"
#include "castle/StageRewardDlg.h"
#include "castle/TaskAndRoleDlg.h"
#include "castle/TaskSonPanel.h"
#include "castle/WatchVideoPanel.h"

namespace game {

// Calls the static RegisterPrefab of the task dialogs, their panels and the reward item one after
// another, so a single call at start-up makes the templates of all seven classes known.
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
