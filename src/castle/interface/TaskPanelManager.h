// The task tab of the task-and-role dialog: the stage's title, progress bar and percentage, one
// row per offered task, the stage reward button with its award preview, and the reconcile on
// every showing (finished rows leave, new rows come in with "new_task", the bar grows).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "dialogs/BaseUI.h"
#include "progression/TaskConfigData.h"

namespace game {

class TaskSonPanel;
class WatchVideoPanel;

class TaskPanelManager : public BaseUI {
 public:
  static TaskPanelManager* Instance() { return instance.get(); }
  static constexpr float kRowHeight = 190.0f;

  engine::Handle<engine::GameObject> grid;
  engine::Handle<engine::GameObject> arrow;
  engine::Handle<engine::GameObject> finishImage;
  engine::Handle<engine::Text> stageText;
  engine::Handle<engine::Text> stageNameText;
  engine::Handle<engine::Image> slideImage;
  engine::Handle<engine::Text> slideProgressText;
  engine::Handle<engine::Button> rewardBtn;
  engine::Handle<engine::Button> closeBtn;
  engine::Handle<engine::GameObject> rewardPanel;
  engine::Handle<engine::GameObject> flyCoinMidPos;
  engine::Handle<engine::GameObject> mask;

  std::vector<engine::Handle<TaskSonPanel>> taskSonPanelList;
  std::optional<TaskConfigData> showTaskData;
  std::vector<TaskConfigData> notShowTaskData;
  int32_t showTaskIndex = 0;
  bool rewardPanelShow = false;
  // No row is being removed.
  bool destoryFinish = true;
  engine::Handle<WatchVideoPanel> watchVideoReward;

  // The task model's offered tasks; empty without a task model.
  static const std::vector<TaskConfigData>& taskDataList();

  void ShowArrow();
  void HideArrow();
  void ShowMask();
  void CloseBtnToggle(bool enabled);
  void ShowStageReward();
  void RewardBtnClick();
  void RewardPanelHide();
  // The next row created takes the next waiting task.
  void showOneTask();
  // The watched video's coin flight from `start`.
  void FlyIcon(engine::Vector3 start);
  void WatchVideoFinish();

  // A row joins the list when it wakes.
  void AddRow(TaskSonPanel& row);
  // Rows one under another, in list order.
  void LayoutRows();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Rows for every offered task, at once and without a sound.
  void FirstDisplay();
  void CreateRow();
  bool VideoRowDue(bool needLoadedVideo) const;
  void CreateVideoRow();
  engine::Routine RemoveRow(engine::Handle<TaskSonPanel> row);
  engine::Routine DelayCreateRow();
  engine::Routine GrowBar(float n);
  engine::Routine StageRewardRoutine();
  engine::Routine CoinFlight(engine::Vector3 start);
  engine::Routine VideoRowFinish();

  bool firstDisplayDone_ = false;
  static inline engine::Handle<TaskPanelManager> instance;
};

}  // namespace game
