// The castle tasks of the current stage: which are finished, in progress, offered or automatic,
// how far the stage has come and when it ends. Its state lives in the player record as two
// texts, so the model can be rebuilt from the record at any time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "progression/TaskConfigData.h"

namespace game {

class TaskManager : public engine::Component, public SingletonComponent<TaskManager> {
 public:
  static TaskManager* Instance() { return Current(); }

  // Sets the instance, applies the test switches and loads the stage's table.
  void Awake() override;
  // The unlock repair, then the task lists.
  void Start() override;

  void LoadStageTask();
  void DealTaskData();
  void DealShowTaskData();
  void CalculateProgress();

  bool JudgeTaskFinish(int32_t id) const;
  bool JudgeTaskStartCondition(int32_t id) const;
  bool JudgeIsHaveTask(std::string_view id) const;

  // Story step `step` of the task has been played (-1: the whole task).
  void DealTaskStatu(const TaskConfigData& task, int32_t step);
  // The story player's end reports.
  void DealNewPlotFinish(int32_t taskID, int32_t taskStepID);
  void DealAutoTaskFinish(int32_t taskID);
  void DealPlotFinish(int32_t plotID);

  bool JudgeAutoPlotInclude(int32_t taskID);
  bool JudgeAutoPlotIncludeTask(int32_t finishTaskID);
  bool JudgeAutoTaskStart(const TaskConfigData& row) const;

  void UpdateStageStatus();
  // The stage reward was taken: empty texts, next stage, its chapter and table.
  void DealStageTask();

  // The row of the last finished task, read afresh from its stage's table; an empty row when
  // there is none.
  TaskConfigData GetShowRoleData() const;
  const TaskConfigData* GetTaskWithID(int32_t id) const;
  int32_t GetTaskStageWithId(int32_t id) const;
  void StartTask(const TaskConfigData& row);

  // Marks as built every item that earlier chapters and the finished tasks build.
  void DealOldTaskData();
  // Finishes single-step tasks that have an in-progress entry.
  void DealWrongTask();
  void AddStartCondition(int32_t id);

  // The last played story step of task id from the record's in-progress entries; none when the
  // task is not in progress.
  std::optional<int32_t> GetStoredStep(int32_t id) const;

  // The progress as the task panel shows it: whole percent, truncated, and "%".
  std::string ProgressPercentText() const;

  std::optional<TaskConfigData> currDoTask;
  float taskProgress = 0.0f;
  std::vector<TaskConfigData> showTaskList;
  std::vector<TaskConfigData> autoTaskConfig;
  std::optional<std::vector<TaskConfigData>> taskConfig;  // none past the last stage
  int32_t stageAllStep = 0;
  float stageCurrStep = 0.0f;
  int32_t currAutoTaskID = -1;
  // The stage's rows by ID, in table order.
  std::vector<std::pair<int32_t, TaskConfigData>> currStageTask;
  std::vector<int32_t> finishTaskIDList;
  std::vector<int32_t> unfinishTaskIDList;

 private:
  const TaskConfigData* FindStageTask(int32_t id) const;
};

}  // namespace game
