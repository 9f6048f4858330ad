// The rewarded-video row of the task panel.
#include "castle/interface/WatchVideoPanel.h"

#include <string>

#include "analytics/AnalyticsEvents.h"
#include "legacy/StrovikAdManager.h"
#include "castle/interface/TaskPanelManager.h"
#include "core/config/GeneralConfig.h"
#include "core/ui/UiShapes.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/loop/Waits.h"
#include "tween/TransformTweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {
// Builds a task row whose button asks for a rewarded video, and plays the row's exit. A click
// passes two checks, logs an event and requests the video; it does not start the exit itself.
// Enter starts the exit coroutine, which removes the button, sends an icon flying from its place,
// waits one second and slides the row left from the position OnEnable recorded.
constexpr float kStep = 0.5f;
constexpr float kSlideOut = 1600.0f;
}  // namespace

void WatchVideoPanel::RegisterPrefab() {
  engine::Prefabs::Register(std::string(kPrefabPath), &WatchVideoPanel::Build);
}

engine::GameObject& WatchVideoPanel::Build(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Place("WatchVideoPanel", parent, {820, 170}, {0, 0});
  UiShapes::Fill(root, engine::Color{0.90f, 0.84f, 0.70f, 1.0f});
  WatchVideoPanel& row = root.gameObject().AddComponent<WatchVideoPanel>();
  engine::RectTransform& button = UiShapes::Place("doTaskBtn", root, {200, 100}, {-290, 0});
  UiShapes::Fill(button, DialogLook::kSecondary).SetRaycastTarget(true);
  row.doTaskBtn = &button.gameObject().AddComponent<engine::Button>();
  // The listener holds a handle instead of the reference, so a click that arrives after the row is
  // destroyed does nothing.
  row.doTaskBtn->onClick.AddListener([handle = engine::Handle<WatchVideoPanel>(row)] {
    if (handle) handle->WatchVideoBtnClicked();
  });
  engine::RectTransform& done = UiShapes::Place("finishImage", root, {820, 170}, {0, 0});
  row.finishImage = &UiShapes::Fill(done, engine::Color{0.27f, 0.66f, 0.25f, 1.0f});
  done.gameObject().SetActive(false);
  return root.gameObject();
}

void WatchVideoPanel::OnEnable() { startPosition = transform().localPosition(); }

void WatchVideoPanel::WatchVideoBtnClicked() {
  if (!StrovikAdManager::IsRewardVideoLoaded()) return;
  // The limit itself is already too many: with a limit of 5, a count of 4 passes and 5 returns.
  // The count is not raised here.
  if (UserDataManager::Instance().userData().watchVideoTime >= GeneralConfig::WatchVideoTimeLimit) return;
  AnalyticsEvents::SendEvent("ShowVideoType", {{"ShowVideo", "InTask"}});
  StrovikAdManager::ShowRewardVideo();
}

void WatchVideoPanel::Enter() { StartCoroutine(FinishAnimation()); }

engine::Routine WatchVideoPanel::FinishAnimation() {
  // The row's own position is the icon's starting point when there is no button.
  engine::Vector3 from = transform().position();
  if (doTaskBtn) {
    from = doTaskBtn->transform().position();
    doTaskBtn->SetInteractable(false);
    doTaskBtn->gameObject().SetActive(false);
  }
  if (TaskPanelManager* panel = TaskPanelManager::Instance()) panel->FlyIcon(from);
  co_await engine::WaitForSeconds{kStep};
  co_await engine::WaitForSeconds{kStep};
  // The target is counted from the recorded position, so a row enabled at x 0 ends at -1600. The
  // coroutine ends without waiting for the tweens.
  tween::DOLocalMoveX(transform(), startPosition.x - kSlideOut, kStep);
  if (finishImage) tween::DOFade(*finishImage, 0.0f, kStep);
}

}  // namespace game
