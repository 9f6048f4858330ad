// The task tab: rows of the offered tasks, reconciled with the task model on every showing.
#include "castle/interface/TaskPanelManager.h"

#include <algorithm>
#include <string>

#include "legacy/StrovikAdManager.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/interface/TaskAndRoleDlg.h"
#include "castle/interface/TaskSonPanel.h"
#include "castle/interface/WatchVideoPanel.h"
#include "core/config/GeneralConfig.h"
#include "core/text/LanguageConfig.h"
#include "core/config/PlayGameData.h"
#include "core/ui/UiShapes.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/Prefabs.h"
#include "engine/math/Random.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"
#include "chapter/ChapterFormat.h"
#include "progression/TaskManager.h"
#include "tween/Path.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Keeps the rows of the task tab in step with the task model's list and runs the progress bar, the
// video row, the gift preview and the stage reward. OnEnable does the reconciling: rows whose task
// is gone leave through RemoveRow, and tasks without a row are queued in notShowTaskData and
// created by DelayCreateRow. The flag destoryFinish links the two, holding new rows back until a
// leaving one is done. showTaskIndex and showTaskData mark the current place in the queue, and
// LayoutRows sets the positions after changes.
constexpr float kBarGrowSeconds = 1.0f;
constexpr float kShakeSeconds = 0.5f;
constexpr int kShakes = 3;
// Equal to kShakes times kShakeSeconds (3 x 0.5 s), so the gift disappears as its shaking ends.
constexpr float kGiftWait = 1.5f;
constexpr float kCoinFlightSeconds = 1.5f;
constexpr float kCoinGap = 0.1f;

const UserData& Saved() { return UserDataManager::Instance().userData(); }

void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// "label:name" -> label + ":" and the name piece, when there is one.
void SetStageTitle(TaskPanelManager& panel, int32_t stage) {
  // The colon is lost in the split and put back on the first piece; pieces after the second are
  // dropped.
  const std::vector<std::string> pieces =
      ChapterFormat::Split(LanguageConfig::GetString("TaskAndRoleDlg_Stage" + std::to_string(stage)), ':');
  if (panel.stageText) panel.stageText->SetText(pieces[0] + ":");
  if (panel.stageNameText) panel.stageNameText->SetText(pieces.size() > 1 ? pieces[1] : "");
}

// Compares by ID alone, so a task whose other data changed still counts as the same one.
bool Offered(const TaskConfigData& task) {
  const std::vector<TaskConfigData>& list = TaskPanelManager::taskDataList();
  return std::any_of(list.begin(), list.end(), [&task](const TaskConfigData& t) { return t.ID == task.ID; });
}

}  // namespace

// Gives the model's live list by reference, not a copy. The static empty list keeps that reference
// valid when there is no task model.
const std::vector<TaskConfigData>& TaskPanelManager::taskDataList() {
  static const std::vector<TaskConfigData> none;
  const TaskManager* tasks = TaskManager::Instance();
  return tasks != nullptr ? tasks->showTaskList : none;
}

void TaskPanelManager::Awake() {
  BaseUI::Awake();
  ClaimInstance();
  // Looks the panel up when the video ends instead of capturing this one, so the static callback
  // does nothing if no panel exists then.
  StrovikAdManager::videoWatched = [] {
    if (TaskPanelManager* panel = Instance()) panel->WatchVideoFinish();
  };
  // The dialogs are made at start-up, before any castle has a task model.
  if (TaskManager::Instance() != nullptr) FirstDisplay();
}

// Runs once, from Awake or from the first OnEnable that finds a task model. With no tasks on offer
// it stops before the video row.
void TaskPanelManager::FirstDisplay() {
  firstDisplayDone_ = true;
  showTaskIndex = 0;
  notShowTaskData = taskDataList();
  showTaskData.reset();
  if (!notShowTaskData.empty()) showTaskData = notShowTaskData.front();
  if (notShowTaskData.empty()) return;
  for (std::size_t i = 0; i < notShowTaskData.size(); ++i) CreateRow();
  // A loaded video is not required here; OnEnable later removes the row if none is ready.
  if (!watchVideoReward && VideoRowDue(false)) CreateVideoRow();
}

void TaskPanelManager::AddRow(TaskSonPanel& row) {
  taskSonPanelList.emplace_back(&row);
  LayoutRows();
}

// Dead handles go first because the loop uses the rows unchecked. Three rows get y = 0,
// -kRowHeight and -2 kRowHeight, and the video row follows at -3 kRowHeight. Task rows keep their
// x.
void TaskPanelManager::LayoutRows() {
  std::erase_if(taskSonPanelList, [](const engine::Handle<TaskSonPanel>& row) { return !row; });
  float y = 0.0f;
  for (const engine::Handle<TaskSonPanel>& row : taskSonPanelList) {
    engine::Transform& t = row->transform();
    t.SetLocalPosition({t.localPosition().x, y, 0});
    y -= kRowHeight;
  }
  if (watchVideoReward) watchVideoReward->transform().SetLocalPosition({0, y, 0});
}

// Does not add the new row to taskSonPanelList; that is the job of AddRow.
void TaskPanelManager::CreateRow() {
  if (!grid) return;
  engine::Prefabs::Instantiate(TaskSonPanel::kPrefabPath, &grid->transform());
  // The video row stays last.
  if (watchVideoReward) watchVideoReward->transform().SetAsLastSibling();
  LayoutRows();
}

// Moves to the next queued task and stays on the last: with two tasks the index goes from 0 to 1
// and then no further.
void TaskPanelManager::showOneTask() {
  if (showTaskIndex + 1 < static_cast<int32_t>(notShowTaskData.size())) {
    ++showTaskIndex;
    showTaskData = notShowTaskData[static_cast<std::size_t>(showTaskIndex)];
  }
}

// The limit is exclusive: with a limit of 3, the row is due after 0, 1 or 2 watched videos but not
// after 3.
bool TaskPanelManager::VideoRowDue(bool needLoadedVideo) const {
  const UserData& record = Saved();
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  return record.watchVideoTime < tuning.TaskVideoLimit && record.level >= tuning.ActvieWatchVideoInTask &&
         (!needLoadedVideo || StrovikAdManager::IsRewardVideoLoaded());
}

void TaskPanelManager::CreateVideoRow() {
  if (!grid) return;
  engine::GameObject* row = engine::Prefabs::Instantiate(WatchVideoPanel::kPrefabPath, &grid->transform());
  if (row == nullptr) return;
  row->transform().SetAsLastSibling();
  // Stored before LayoutRows, which places the video row through this handle.
  watchVideoReward = row->GetComponent<WatchVideoPanel>();
  LayoutRows();
}

void TaskPanelManager::OnEnable() {
  if (!firstDisplayDone_ && TaskManager::Instance() != nullptr) FirstDisplay();
  ShowArrow();
  SetActive(mask, false);
  // Set to false below when a row has to leave; otherwise new rows need not wait.
  destoryFinish = true;
  const TaskManager* tasks = TaskManager::Instance();
  const float progress = tasks != nullptr ? tasks->taskProgress : 0.0f;
  if (slideImage) slideImage->SetFillAmount(progress);
  const int32_t stage = Saved().stage;
  SetStageTitle(*this, stage);
  CloseBtnToggle(true);
  // Cut off, not rounded: 0.666 gives 66%, and 100% appears only when the stage is complete.
  if (slideProgressText) slideProgressText->SetText(std::to_string(static_cast<int>(progress * 100.0f)) + "%");
  // Has to follow the lines that hide the mask and enable the close button, because it reverses
  // both for the reward.
  if (progress >= 1.0f) ShowStageReward();
  if (rewardBtn) rewardBtn->gameObject().SetActive(true);
  showTaskIndex = 0;

  // Past the last stage there is no title of its own, so the previous stage's is shown with a full
  // bar, and no rows are reconciled.
  if (stage > GeneralConfig::MaxStage) {
    SetStageTitle(*this, stage - 1);
    SetActive(finishImage, true);
    if (slideProgressText) slideProgressText->SetText("100%");
    if (slideImage) slideImage->SetFillAmount(1.0f);
    SetActive(grid, false);
    return;
  }
  SetActive(grid, true);
  SetActive(finishImage, false);

  bool removing = false;
  // Walks over a copy, so the loop does not depend on the list staying unchanged while rows enter
  // or leave.
  for (const engine::Handle<TaskSonPanel>& row : std::vector(taskSonPanelList)) {
    if (!row || !row->HasTask()) continue;
    if (Offered(row->currTaskData)) {
      row->Enter(false);
    } else {
      // Must be cleared before the DelayCreateRow coroutines start below, or new rows would appear
      // beside the leaving ones.
      destoryFinish = false;
      removing = true;
      ShowMask();
      StartCoroutine(RemoveRow(row));
    }
  }
  // The bar grows by one task's share. With 20 tasks and a progress of 0.40 it runs from 0.35 to
  // 0.40. At zero progress the start would be negative, so it is skipped.
  if (removing && progress != 0.0f && tasks != nullptr) {
    const int32_t all = tasks->taskConfig ? static_cast<int32_t>(tasks->taskConfig->size()) : 0;
    if (all > 0) StartCoroutine(GrowBar(1.0f / static_cast<float>(all)));
  }
  if (taskSonPanelList.empty()) destoryFinish = true;

  // From here the queue holds just the offered tasks that have no row yet.
  notShowTaskData.clear();
  for (const TaskConfigData& task : taskDataList()) {
    const bool hasRow = std::any_of(taskSonPanelList.begin(), taskSonPanelList.end(),
                                    [&task](const engine::Handle<TaskSonPanel>& row) {
                                      return row && row->HasTask() && row->currTaskData.ID == task.ID;
                                    });
    if (hasRow) continue;
    notShowTaskData.push_back(task);
    StartCoroutine(DelayCreateRow());
  }
  if (taskDataList().empty()) return;
  if (showTaskIndex < static_cast<int32_t>(notShowTaskData.size())) {
    showTaskData = notShowTaskData[static_cast<std::size_t>(showTaskIndex)];
  }
  if (!watchVideoReward) {
    if (VideoRowDue(true)) CreateVideoRow();
  } else if (!StrovikAdManager::IsRewardVideoLoaded()) {
    engine::Object::Destroy(&watchVideoReward->gameObject());
    // Cleared at once, so LayoutRows and VideoRowFinish treat the row as gone.
    watchVideoReward = nullptr;
  }
}

void TaskPanelManager::OnDisable() { HideArrow(); }

engine::Routine TaskPanelManager::RemoveRow(engine::Handle<TaskSonPanel> row) {
  HideArrow();
  row->Enter(true);
  co_await engine::WaitForSeconds{TaskSonPanel::kRemoveSeconds};
  if (row) {
    std::erase_if(taskSonPanelList, [&row](const engine::Handle<TaskSonPanel>& r) { return r.get() == row.get(); });
    engine::Object::Destroy(&row->gameObject());
  }
  // Set even if the row vanished during the wait; otherwise DelayCreateRow would wait without end.
  destoryFinish = true;
  co_await engine::NextFrame{};
  LayoutRows();
  SetActive(mask, false);
}

engine::Routine TaskPanelManager::DelayCreateRow() {
  // Several of these may wait on the same flag, and one change releases them together.
  co_await engine::WaitUntil{[this] { return destoryFinish; }};
  PlayEffect("new_task");
  CreateRow();
  ShowArrow();
}

// OnEnable has already set the bar to the new progress; this takes it back by n and lets it grow
// again.
engine::Routine TaskPanelManager::GrowBar(float n) {
  co_await engine::NextFrame{};
  const TaskManager* tasks = TaskManager::Instance();
  const float start = (tasks != nullptr ? tasks->taskProgress : 0.0f) - n;
  float timer = 0.0f;
  while (true) {
    timer += engine::Time::deltaTime();
    // Elapsed seconds serve directly as a fraction from 0 to 1 because kBarGrowSeconds is 1;
    // another duration would need a division. The min makes the last step end exactly at start +
    // n.
    if (slideImage) slideImage->SetFillAmount(start + std::min(timer, kBarGrowSeconds) * n);
    if (timer > kBarGrowSeconds) break;
    co_await engine::NextFrame{};
  }
  PlayEffect("collected_tick");
}

void TaskPanelManager::ShowArrow() {
  if (!arrow) return;
  const UserData& record = Saved();
  // The hint is for early play: tutorial progress of 6 or more, level 5 at most, and a task in the
  // queue.
  const bool show = record.tutorialProgress >= 6 && !arrow->activeInHierarchy() && record.level <= 5 &&
                    !notShowTaskData.empty();
  arrow->SetActive(show);
}

void TaskPanelManager::HideArrow() { SetActive(arrow, false); }

void TaskPanelManager::ShowMask() { SetActive(mask, true); }

void TaskPanelManager::CloseBtnToggle(bool enabled) {
  if (closeBtn) closeBtn->SetInteractable(enabled);
}

void TaskPanelManager::ShowStageReward() {
  CloseBtnToggle(false);
  ShowMask();
  StartCoroutine(StageRewardRoutine());
}

// The gift shakes and vanishes, then the dialog is closed before the castle is told to fly the
// reward.
engine::Routine TaskPanelManager::StageRewardRoutine() {
  co_await engine::NextFrame{};
  if (rewardBtn) {
    tween::DOShakeRotation(rewardBtn->transform(), {1, 1, 20}, kShakeSeconds, 20, 90.0f)->SetLoops(kShakes);
  }
  co_await engine::WaitForSeconds{kGiftWait};
  PlayEffect("gift_get");
  if (rewardBtn) rewardBtn->gameObject().SetActive(false);
  if (TaskAndRoleDlg* dialog = TaskAndRoleDlg::Instance()) dialog->CloseTaskPanel();
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->StageRewardFly();
}

void TaskPanelManager::RewardBtnClick() {
  if (rewardPanelShow || Saved().stage > GeneralConfig::MaxStage) return;
  ShowMask();
  SetActive(rewardPanel, true);
  rewardPanelShow = true;
}

// Lifts the mask and lets the gift be pressed again; it does not change whether rewardPanel itself
// is active.
void TaskPanelManager::RewardPanelHide() {
  SetActive(mask, false);
  rewardPanelShow = false;
}

// Closing stays blocked until CoinFlight has credited the coins.
void TaskPanelManager::FlyIcon(engine::Vector3 start) {
  CloseBtnToggle(false);
  StartCoroutine(CoinFlight(start));
}

engine::Routine TaskPanelManager::CoinFlight(engine::Vector3 start) {
  const auto& rewards = GeneralConfig::WatchVideoRewardCoinNumber;
  const int32_t reward = rewards[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rewards.size())))];
  // Whole division affects the picture only: a reward of 50 at 20 coins per icon shows 2 icons,
  // yet 50 coins are credited.
  const int32_t icons = reward / GeneralConfig::PerCoinImageContainCoinNumber;
  CastleSceneUIManager* castle = CastleSceneUIManager::Instance();
  const engine::Vector3 mid = flyCoinMidPos ? flyCoinMidPos->transform().position() : start;
  // Without a coin counter in the castle, the coins end at the middle point.
  const engine::Vector3 end = castle != nullptr && castle->goldImage ? castle->goldImage->transform().position() : mid;
  for (int32_t i = 0; i < icons; ++i) {
    engine::RectTransform& coin = UiShapes::Place("coinImage", transform(), {60, 60}, {0, 0});
    UiShapes::Fill(coin, engine::Color{1.0f, 0.8f, 0.2f, 1.0f});
    coin.SetLocalScale({1.5f, 1.5f, 1.5f});
    coin.SetPosition(start);
    PlayEffect("coins_buy_success");
    engine::GameObject* coinGo = &coin.gameObject();
    tween::DOPath(coin, {start, mid, end}, kCoinFlightSeconds, tween::PathType::CatmullRom)
        ->OnComplete([handle = engine::Handle<engine::GameObject>(coinGo)] {
          if (handle) engine::Object::Destroy(handle.get());
        });
    co_await engine::WaitForSeconds{kCoinGap};
  }
  // The loop has already waited one gap per icon. With 5 icons that is 0.5 s plus 2.0 s here,
  // while the last coin, launched at 0.4 s, lands at 1.9 s.
  co_await engine::WaitForSeconds{static_cast<float>(icons) * kCoinGap + kCoinFlightSeconds};
  UserDataManager& records = UserDataManager::Instance();
  // The view count and the coins change together after the flight and are then saved once. The
  // counter text is refreshed after AddCoin so that it can show the new total.
  records.userData().watchVideoTime += 1;
  records.TrackChange("watchVideoTime");
  records.AddCoin(reward);
  if (castle != nullptr) castle->UpdateBtnText();
  records.Save(true);
  CloseBtnToggle(true);
}

void TaskPanelManager::WatchVideoFinish() {
  if (watchVideoReward) watchVideoReward->Enter();
  StartCoroutine(VideoRowFinish());
}

// Gives the row time to leave, removes it, and after an equally long pause offers another if one
// is still due and a video is loaded.
engine::Routine TaskPanelManager::VideoRowFinish() {
  co_await engine::WaitForSeconds{TaskSonPanel::kRemoveSeconds};
  if (watchVideoReward) engine::Object::Destroy(&watchVideoReward->gameObject());
  watchVideoReward = nullptr;
  destoryFinish = true;
  co_await engine::WaitForSeconds{TaskSonPanel::kRemoveSeconds};
  if (VideoRowDue(true)) CreateVideoRow();
}

}  // namespace game
