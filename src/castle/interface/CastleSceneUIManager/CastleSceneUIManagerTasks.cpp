// The castle display's part in the task screens: the task button, the scroll counter after a
// task starts, and the stage gift's flight to the stage reward dialog.
#include <string>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/interface/StageRewardDlg.h"
#include "castle/interface/TaskAndRoleDlg.h"
#include "castle/interface/TaskPanelManager.h"
#include "core/types/DialogType.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "tween/Path.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {
constexpr float kGiftFlightSeconds = 1.5f;
constexpr float kGiftScale = 3.6f;
// The gift lands a little left of and above the box.
constexpr engine::Vector3 kBoxOffset{-0.43f, 0.04f, 0.0f};
}  // namespace

// Opening the task screen also ends any tutorial that is running, and it does so even when there
// is no dialog manager to show the screen.
void CastleSceneUIManager::TaskBtnClick() {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->ShowDialog(DialogType::TaskAndRoleDlg, std::string("HideDown"), DialogType::None);
  }
  FinishRunningTutorial();
}

// Changes only the number on screen: with 5 scrolls in the record and a cost of 2 it shows 3,
// while the record itself is not written here.
void CastleSceneUIManager::DoTaskBtnClick(int32_t, engine::Vector3, int32_t costScrollNum) {
  if (scrollNumText) {
    scrollNumText->SetText(std::to_string(UserDataManager::Instance().userData().scrollNum - costScrollNum));
  }
  FinishRunningTutorial();
}

void CastleSceneUIManager::HideTaskPanel() {
  if (TaskAndRoleDlg* dialog = TaskAndRoleDlg::Instance()) dialog->HideSelf();
}

// Each point of the flight falls back to the one before it: no reward button gives the zero
// vector, no middle marker gives the start, no reward box gives the middle.
void CastleSceneUIManager::StageRewardFly() {
  const TaskPanelManager* panel = TaskPanelManager::Instance();
  const engine::Vector3 from =
      panel != nullptr && panel->rewardBtn ? panel->rewardBtn->transform().position() : engine::Vector3{};
  engine::Vector3 mid = stageRewardMidPosition ? stageRewardMidPosition->transform().position() : from;
  // The marker supplies only x and y; its depth is replaced by the start's.
  mid.z = from.z;
  // The box is looked up before ShowDialog below, so it is found only if the reward dialog already
  // exists at this point.
  const StageRewardDlg* reward = StageRewardDlg::Instance();
  engine::Vector3 to = reward != nullptr && reward->boxImage ? reward->boxImage->transform().position() : mid;
  to = to + kBoxOffset;
  if (stageRewardImage) {
    engine::Transform& gift = stageRewardImage->transform();
    stageRewardImage->gameObject().SetActive(true);
    gift.SetPosition(from);
    tween::DOPath(gift, {from, mid, to}, kGiftFlightSeconds, tween::PathType::CatmullRom, 10);
    // The gift grows while it flies and stays at 3.6 afterwards; HideStageRewardImage sets it
    // back.
    tween::DOScale(gift, engine::Vector3{kGiftScale, kGiftScale, 1}, kGiftFlightSeconds);
  }
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->ShowDialog(DialogType::StageRewardDlg, {}, DialogType::None);
  }
  HideAllBtn();
}

// Puts the scale back to 1 before hiding, so that the next StageRewardFly grows the gift from its
// normal size.
void CastleSceneUIManager::HideStageRewardImage() {
  if (!stageRewardImage) return;
  stageRewardImage->transform().SetLocalScale({1, 1, 1});
  stageRewardImage->gameObject().SetActive(false);
}

}  // namespace game
