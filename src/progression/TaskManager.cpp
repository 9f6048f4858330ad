// The task model: the stage's rows, the two record texts and what follows from them.
#include "progression/TaskManager.h"

#include <algorithm>
#include <cmath>

#include "core/config/GeneralConfig.h"
#include "core/config/MathTool.h"
#include "core/config/TestConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"
#include "chapter/ChapterFormat.h"
#include "progression/ItemIndex.h"
#include "progression/StageManage.h"
#include "progression/StoryHooks.h"
#include "progression/TaskConfigDataList.h"

namespace game {
namespace {

// Keeps the tasks of the current stage in step with two texts in the player's record: finished ids
// such as "1;2;" and unfinished ones with their step such as "3,1;". LoadStageTask reads the
// stage's rows, DealTaskData derives the finished, unfinished and shown lists from rows and
// record, and CalculateProgress turns them into a fraction. A finished story comes in through one
// of the Deal...Finish methods and reaches DealTaskStatu, which updates the texts and, unless an
// automatic task follows, rebuilds the lists. The rows must be loaded before the lists are
// derived.
UserDataManager& Record() { return UserDataManager::Instance(); }

// The record ends its entries with ';', so a plain split can leave an empty last piece that would
// be reported as an unreadable id.
std::vector<std::string> NonEmpty(std::string_view text, char separator) {
  std::vector<std::string> pieces = ChapterFormat::Split(text, separator);
  std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
  return pieces;
}

// The integer before the first '.' of a condition or plot entry; nothing (logged) when there is
// none, so a bad table entry is never met rather than stopping the game.
std::optional<int32_t> LeadingId(std::string_view entry, std::string_view what) {
  // Without a '.', find returns npos and the whole entry is taken: "12.3" and "12" both give 12.
  const std::string_view head = entry.substr(0, entry.find('.'));
  const std::optional<int32_t> id = MathTool::ParseInt(head);
  if (!id) {
    engine::Debug::LogError("TaskManager: " + std::string(what) + " entry \"" + std::string(entry) +
                            "\" does not begin with a task id");
  }
  return id;
}

// A finished-task entry of the record: a plain id.
std::optional<int32_t> RecordId(std::string_view entry) {
  const std::optional<int32_t> id = MathTool::ParseInt(entry);
  if (!id) {
    engine::Debug::LogError("TaskManager: the record's task entry \"" + std::string(entry) +
                            "\" is not a task id; ignored");
  }
  return id;
}

// An in-progress entry "id,step".
struct Progress {
  int32_t id = 0;
  int32_t step = 0;
};

// "7,2" gives task 7 at step 2. An entry without a comma has no step and is refused, even if its
// id is readable.
std::optional<Progress> ProgressOf(std::string_view entry) {
  const std::size_t comma = entry.find(',');
  const std::optional<int32_t> id = MathTool::ParseInt(entry.substr(0, comma));
  const std::optional<int32_t> step =
      comma == std::string_view::npos ? std::nullopt : MathTool::ParseInt(entry.substr(comma + 1));
  if (!id || !step) {
    engine::Debug::LogError("TaskManager: the record's in-progress entry \"" + std::string(entry) +
                            "\" is not an id and a step; ignored");
    return std::nullopt;
  }
  return Progress{*id, *step};
}

// Blanked entries drop out here: "3,1", "" and "5,2" become "3,1;5,2;". DealTaskStatu relies on
// this to remove a task by clearing its entry.
std::string JoinEntries(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    if (!entry.empty()) text += entry + ";";
  }
  return text;
}

void RecordBuilt(const ItemIndex& item) {
  UserDataManager& record = Record();
  // Script indices start at 0 and the record's at 1, so room 0, item 4 is looked up as 1 and 5. A
  // variant already recorded is written back unchanged, which lets the repair run repeatedly; -1
  // is replaced by variant 0.
  int32_t variant = record.GetItemUnlockInfo(item.roomIndex + 1, item.itemIndex + 1);
  if (variant == -1) variant = 0;
  record.AddUnlockItemInfo(item.roomIndex + 1, item.itemIndex + 1, variant);
}

}  // namespace

void TaskManager::Awake() {
  instance = this;
  UserData& data = Record().userData();
  // The test stage must be set before LoadStageTask, which chooses the table from it.
  if (TestConfig::active && TestConfig::startTask > 0) data.stage = TestConfig::startStage;
  if (TestConfig::active) data.scrollNum = TestConfig::scrollNum;
  stageAllStep = 0;
  Record().Save(true);
  LoadStageTask();
  if (TestConfig::active && TestConfig::startTask > 0) {
    // This waits until the rows are loaded, because AddStartCondition looks them up. It marks what
    // the start task depends on as finished, so that the task itself can be offered.
    data.finishTaskString.clear();
    AddStartCondition(TestConfig::startTask);
  }
  Record().Save(true);
}

// The repair needs the StageManage instance, which is set in that class's Awake. It runs first, so
// builds are recorded before DealTaskData may ask for an automatic story.
void TaskManager::Start() {
  DealOldTaskData();
  DealTaskData();
}

void TaskManager::LoadStageTask() {
  const int32_t stage = Record().GetStage();
  currStageTask.clear();
  autoTaskConfig.clear();
  stageAllStep = 0;
  if (stage > GeneralConfig::MaxStage) {
    // An unset taskConfig means there is no stage left; a table that failed to load gives an empty
    // list instead.
    taskConfig.reset();
    return;
  }
  std::optional<TaskConfigDataList> table = TaskConfigDataList::Load(stage);
  taskConfig = table ? std::move(table->data) : std::vector<TaskConfigData>{};
  for (const TaskConfigData& row : *taskConfig) {
    // Rows of another stage stay in taskConfig but are not tasks of this one.
    if (row.Stage != stage) continue;
    if (FindStageTask(row.ID) != nullptr) {
      engine::Debug::LogError(TaskConfigDataList::PathOf(stage) + ": task " +
                              std::to_string(row.ID) + " is listed twice; the first row is used");
      continue;
    }
    currStageTask.emplace_back(row.ID, row);
    // Automatic rows add nothing to the total: two rows of 3 steps and an automatic one of 1 give
    // 6.
    if (row.IsAuto == 0) stageAllStep += row.FinishConditionNum;
  }
  for (const TaskConfigData& row : *taskConfig) {
    if (row.IsAuto == 1) autoTaskConfig.push_back(row);
  }
}

// The lists are rebuilt from scratch, so this can be called whenever the record has changed. The
// finished list must be complete before DealShowTaskData, whose start conditions are checked
// against it.
void TaskManager::DealTaskData() {
  finishTaskIDList.clear();
  unfinishTaskIDList.clear();
  UserData& data = Record().userData();
  for (const std::string& entry : NonEmpty(data.finishTaskString, ';')) {
    const std::optional<int32_t> id = RecordId(entry);
    if (!id) continue;
    // The last-finished fields only move forward here, to a higher id found in the record.
    if (*id > data.LastFinishTaskID) {
      Record().SetLastFinishTaskID(*id);
      Record().SetLastFinishTaskStage(data.stage);
      Record().Save(true);
    }
    // Ids that are not among this stage's rows are left out of the list but remain in the record's
    // text.
    if (FindStageTask(*id) != nullptr) finishTaskIDList.push_back(*id);
  }
  for (const auto& [id, row] : currStageTask) {
    if (!JudgeTaskFinish(id)) unfinishTaskIDList.push_back(id);
  }
  DealShowTaskData();
}

void TaskManager::DealShowTaskData() {
  showTaskList.clear();
  for (const int32_t id : unfinishTaskIDList) {
    const TaskConfigData* row = FindStageTask(id);
    if (row == nullptr || !JudgeTaskStartCondition(id)) continue;
    if (row->IsAuto != 1) {
      showTaskList.push_back(*row);
    } else {
      // An automatic task whose conditions are met is requested from the story player instead of
      // being listed. The request is repeated at each rebuild until the task is recorded as
      // finished.
      StoryHooks::DelayStartPlot(id, -1, 0.2f, true);
    }
  }
  CalculateProgress();
}

// A finished task counts with its full number of steps, an unfinished one with its stored step.
// With two tasks of 3 steps, one finished and the other stored as "8,1", this gives 3 + 1 = 4 of
// 6, about 0.67.
void TaskManager::CalculateProgress() {
  stageCurrStep = 0.0f;
  for (const int32_t id : finishTaskIDList) {
    if (const TaskConfigData* row = FindStageTask(id)) {
      stageCurrStep += static_cast<float>(row->FinishConditionNum);
    }
  }
  for (const std::string& entry : NonEmpty(Record().GetCurrDoTaskString(), ';')) {
    if (const std::optional<Progress> progress = ProgressOf(entry)) {
      stageCurrStep += static_cast<float>(progress->step);
    }
  }
  // A stage without counted steps would otherwise divide by zero.
  if (stageAllStep > 0) {
    taskProgress = std::max(0.0f, stageCurrStep / static_cast<float>(stageAllStep));
  } else {
    taskProgress = 0.0f;
  }
}

// This reads the record's text rather than finishTaskIDList, so it sees a task that was just
// finished before the lists are rebuilt. An unreadable entry compares unequal to any id.
bool TaskManager::JudgeTaskFinish(int32_t id) const {
  for (const std::string& entry : NonEmpty(Record().GetFinishTaskString(), ';')) {
    if (MathTool::ParseInt(entry) == id) return true;
  }
  return false;
}

// Each entry must name a finished task: "3.1,5.1" needs both 3 and 5. The check uses
// finishTaskIDList, so it reflects the last DealTaskData and knows only tasks of this stage.
bool TaskManager::JudgeTaskStartCondition(int32_t id) const {
  const TaskConfigData* row = FindStageTask(id);
  if (row == nullptr) return false;
  if (row->StartCondition.empty()) return true;
  for (const std::string& entry : ChapterFormat::Split(row->StartCondition, ',')) {
    // With nothing finished even an empty entry is unmet.
    if (finishTaskIDList.empty()) return false;
    if (entry.empty()) continue;
    const std::optional<int32_t> needed = LeadingId(entry, "start condition");
    // A condition that cannot be read counts as unmet, so the task stays hidden.
    if (!needed) return false;
    if (std::find(finishTaskIDList.begin(), finishTaskIDList.end(), *needed) ==
        finishTaskIDList.end()) {
      return false;
    }
  }
  return true;
}

// The comparison is by text, not by number, so "07" would not match a stored "7".
bool TaskManager::JudgeIsHaveTask(std::string_view id) const {
  for (const std::string& entry : NonEmpty(Record().GetFinishTaskString(), ';')) {
    if (entry == id) return true;
  }
  return false;
}

// Records a step of a task, or its end. With FinishConditionNum 3, steps 0 and 1 are stored and 2
// finishes the task; with 1 or less, any step finishes it, and a negative step always does. The
// row should be a copy, since finishing can rebuild the lists it came from.
void TaskManager::DealTaskStatu(const TaskConfigData& task, int32_t step) {
  UserDataManager& record = Record();
  const std::string id = std::to_string(task.ID);
  if (step < 0 || step >= task.FinishConditionNum - 1) {
    // The id must be in the text before JudgeAutoPlotIncludeTask runs, because that check reads
    // the record to see whether an automatic task's conditions are now met.
    record.SetFinishTaskString(record.GetFinishTaskString() + id + ";");
    std::vector<std::string> entries = ChapterFormat::Split(record.GetCurrDoTaskString(), ';');
    bool blanked = false;
    for (std::string& entry : entries) {
      if (entry.empty()) continue;
      const std::optional<Progress> progress = ProgressOf(entry);
      if (progress && progress->id == task.ID) {
        entry.clear();
        blanked = true;
      }
    }
    if (blanked) record.SetCurrDoTaskString(JoinEntries(entries));
    if (JudgeAutoPlotIncludeTask(task.ID)) {
      // The last-finished fields and the stage check wait for the automatic task's own end.
      StoryHooks::DelayStartPlot(currAutoTaskID, -1, 0.1f, false);
    } else {
      record.SetLastFinishTaskID(task.ID);
      record.SetLastFinishTaskStage(record.GetStage());
      record.Save(true);
      UpdateStageStatus();
    }
  } else {
    const std::string entryText = id + "," + std::to_string(step);
    std::vector<std::string> entries = ChapterFormat::Split(record.GetCurrDoTaskString(), ';');
    bool replaced = false;
    for (std::string& entry : entries) {
      if (entry.empty()) continue;
      const std::optional<Progress> progress = ProgressOf(entry);
      if (progress && progress->id == task.ID) {
        // The entry is replaced in place so that a task has one stored step: "3,0;5,1;" with task
        // 3 at step 1 becomes "3,1;5,1;". Unreadable entries are kept as they are.
        entry = entryText;
        replaced = true;
      }
    }
    if (replaced) {
      record.SetCurrDoTaskString(JoinEntries(entries));
    } else {
      record.SetCurrDoTaskString(record.GetCurrDoTaskString() + entryText + ";");
    }
  }
  CalculateProgress();
}

// Only a task in the shown list can be recorded this way; another id merely clears currDoTask.
void TaskManager::DealNewPlotFinish(int32_t taskID, int32_t taskStepID) {
  currDoTask.reset();
  // A copy: recording a step rebuilds the list.
  const std::vector<TaskConfigData> shown = showTaskList;
  for (const TaskConfigData& row : shown) {
    if (row.ID == taskID) DealTaskStatu(row, taskStepID);
  }
}

void TaskManager::DealAutoTaskFinish(int32_t taskID) {
  if (!taskConfig) return;
  // Automatic rows are not in showTaskList, so they are sought in the full table. The copy keeps
  // the row alive whatever DealTaskStatu reloads.
  const std::vector<TaskConfigData> rows = *taskConfig;
  for (const TaskConfigData& row : rows) {
    // The step -1 finishes the task whatever its number of steps.
    if (row.ID == taskID) DealTaskStatu(row, -1);
  }
}

void TaskManager::DealPlotFinish(int32_t plotID) {
  currDoTask.reset();
  const std::vector<TaskConfigData> shown = showTaskList;
  for (const TaskConfigData& row : shown) {
    const std::vector<std::string> entries = ChapterFormat::Split(row.PlotID, ',');
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (entries[k].empty()) continue;
      // The step passed is the plot's place counted from 1: plot 15 in "12.1,15.1" gives step 2.
      // An unreadable entry matches no plot.
      if (LeadingId(entries[k], "plot") == plotID) DealTaskStatu(row, static_cast<int32_t>(k + 1));
    }
  }
}

// Besides answering whether the task is automatic, this forgets the automatic task that
// JudgeAutoPlotIncludeTask last selected.
bool TaskManager::JudgeAutoPlotInclude(int32_t taskID) {
  currAutoTaskID = -1;
  return std::any_of(autoTaskConfig.begin(), autoTaskConfig.end(),
                     [taskID](const TaskConfigData& row) { return row.ID == taskID; });
}

// Selects the first automatic row, in table order, that names the finished task as a condition and
// has its other conditions met too. The choice is left in currAutoTaskID for DealTaskStatu, and is
// -1 when there is none.
bool TaskManager::JudgeAutoPlotIncludeTask(int32_t finishTaskID) {
  for (const TaskConfigData& row : autoTaskConfig) {
    for (const std::string& entry : NonEmpty(row.StartCondition, ',')) {
      const std::optional<int32_t> needed = LeadingId(entry, "start condition");
      if (needed == finishTaskID && JudgeAutoTaskStart(row)) {
        currAutoTaskID = row.ID;
        return true;
      }
    }
  }
  currAutoTaskID = -1;
  return false;
}

bool TaskManager::JudgeAutoTaskStart(const TaskConfigData& row) const {
  for (const std::string& entry : ChapterFormat::Split(row.StartCondition, ',')) {
    const std::optional<int32_t> needed = LeadingId(entry, "start condition");
    // The record is asked, not finishTaskIDList, because that list does not yet hold the task
    // being finished.
    if (!needed || !JudgeTaskFinish(*needed)) return false;
  }
  return true;
}

void TaskManager::UpdateStageStatus() {
  DealTaskData();
  CalculateProgress();
}

// Moves the game to the next stage. Task ids are unique only within a stage, so both texts are
// emptied before the stage number changes; otherwise old ids would count as finished tasks of the
// new stage.
void TaskManager::DealStageTask() {
  UserDataManager& record = Record();
  record.SetCurrDoTaskString("");
  record.SetFinishTaskString("");
  record.IncressStage();
  record.Save(true);
  if (StageManage* stages = StageManage::Instance()) {
    // The new story script is loaded before UpdateStageStatus, which may at once request an
    // automatic story from it.
    stages->LoadChapterInfo();
  } else {
    engine::Debug::LogError("TaskManager: no stage manager to load the next chapter");
  }
  LoadStageTask();
  stageCurrStep = 0.0f;
  UpdateStageStatus();
}

// The last finished task may belong to an earlier stage, so its table is read afresh on each call
// instead of using the loaded rows. If nothing matches, the result is a default row with ID 0 and
// empty texts.
TaskConfigData TaskManager::GetShowRoleData() const {
  const UserData& data = Record().userData();
  TaskConfigData found;
  const std::optional<TaskConfigDataList> table = TaskConfigDataList::Load(data.LastFinishTaskStage);
  if (!table) return found;
  for (const TaskConfigData& row : table->data) {
    if (row.ID == data.LastFinishTaskID) found = row;
  }
  return found;
}

// The pointer refers into currStageTask and is invalid after the next LoadStageTask; it is null
// for an unknown id.
const TaskConfigData* TaskManager::GetTaskWithID(int32_t id) const { return FindStageTask(id); }

// The whole table is searched, including rows that LoadStageTask left out because they name
// another stage.
int32_t TaskManager::GetTaskStageWithId(int32_t id) const {
  if (!taskConfig) return -1;
  for (const TaskConfigData& row : *taskConfig) {
    if (row.ID == id) return row.Stage;
  }
  return -1;
}

void TaskManager::StartTask(const TaskConfigData& row) { currDoTask = row; }

void TaskManager::DealOldTaskData() {
  StageManage* stages = StageManage::Instance();
  if (stages == nullptr) {
    engine::Debug::LogError("TaskManager: no stage manager for the unlock repair");
    return;
  }
  const int32_t stage = Record().GetStage();
  // At stage 3 this records the builds of chapters 1 and 2 whole; chapter 3 follows below, for its
  // finished tasks only. The second bound matters when the record's stage is beyond the last one.
  for (int32_t s = 1; s < stage && s <= GeneralConfig::MaxStage; ++s) {
    for (const ItemIndex& item : stages->GetItemWithStageId(s)) RecordBuilt(item);
  }
  for (const std::string& entry : NonEmpty(Record().GetFinishTaskString(), ';')) {
    const std::optional<int32_t> id = RecordId(entry);
    if (!id) continue;
    for (const ItemIndex& item : stages->GetUnlockItemID(stage, *id)) RecordBuilt(item);
  }
  Record().Save(true);
}

// Finishes tasks that are stored as in progress although they have fewer than two steps, and so
// can have no step in between.
void TaskManager::DealWrongTask() {
  for (const std::string& entry : NonEmpty(Record().GetCurrDoTaskString(), ';')) {
    const std::optional<Progress> progress = ProgressOf(entry);
    if (!progress) continue;
    const TaskConfigData* row = FindStageTask(progress->id);
    if (row != nullptr && row->FinishConditionNum < 2) {
      const TaskConfigData copy = *row;
      // Passing the full step count always takes the finishing branch: 1 is not below 1 - 1. The
      // loop runs over split copies, so the rewritten record text does not disturb it.
      DealTaskStatu(copy, copy.FinishConditionNum);
    }
  }
}

// Marks the conditions of a task as finished, and theirs in turn, but not the task itself. If 4
// needs "3.1" and 3 needs "1.1", calling it for 4 appends "3;1;".
void TaskManager::AddStartCondition(int32_t id) {
  const TaskConfigData* row = FindStageTask(id);
  if (row == nullptr) return;
  const std::string condition = row->StartCondition;
  for (const std::string& entry : NonEmpty(condition, ',')) {
    const std::string idText = entry.substr(0, entry.find('.'));
    if (JudgeIsHaveTask(idText)) continue;
    UserData& data = Record().userData();
    // The id is stored before the recursion, so the check above also stops longer circles, such as
    // two tasks that need each other.
    data.finishTaskString += idText + ";";
    if (const std::optional<int32_t> next = MathTool::ParseInt(idText)) {
      // A condition naming its own task would never end.
      if (*next != id) AddStartCondition(*next);
    }
  }
}

// Nothing is returned when no readable entry names the task, which is also the case once it is
// finished.
std::optional<int32_t> TaskManager::GetStoredStep(int32_t id) const {
  for (const std::string& entry : NonEmpty(Record().GetCurrDoTaskString(), ';')) {
    const std::optional<Progress> progress = ProgressOf(entry);
    if (progress && progress->id == id) return progress->step;
  }
  return std::nullopt;
}

std::string TaskManager::ProgressPercentText() const {
  // The fraction is cut, not rounded: 4 of 6 steps shows "66%".
  return std::to_string(static_cast<int64_t>(std::trunc(taskProgress * 100.0f))) + "%";
}

// The pointer stays good until LoadStageTask clears or refills currStageTask; callers must handle
// null for an id that is not in this stage.
const TaskConfigData* TaskManager::FindStageTask(int32_t id) const {
  for (const auto& [key, row] : currStageTask) {
    if (key == id) return &row;
  }
  return nullptr;
}

}  // namespace game
