// The task model: record texts, progress, offered rows, automatic tasks and the stage's end.
#include "progression/TaskManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record/UserDataManager.h"
#include "progression/StageManage.h"
#include "engine/objects/GameObject.h"
#include "support/StoryScene.h"

namespace {

using game::TaskConfigData;
using game::UserDataManager;

// Keeps the order of the rows, so the comparisons below also check the order in which rows are
// offered.
std::vector<int32_t> IdsOf(const std::vector<TaskConfigData>& rows) {
  std::vector<int32_t> ids;
  for (const TaskConfigData& row : rows) ids.push_back(row.ID);
  return ids;
}

class TaskManagerTest : public testing_support::StoryScene {
 protected:
  // The record is filled before StartCastle because the task model builds its lists from it.
  // Changes are cleared afterwards, since starting up writes to the record too, such as the last
  // finished task.
  void StartAt(int32_t stage, std::string finished, std::string inProgress) {
    record().stage = stage;
    record().finishTaskString = std::move(finished);
    record().currDoTaskString = std::move(inProgress);
    StartCastle();
    UserDataManager::Instance().ClearChanges();
  }
  // The id must belong to the current stage; rows of other stages in the same file are not found.
  const TaskConfigData& Row(int32_t id) const {
    const TaskConfigData* row = tasks->GetTaskWithID(id);
    EXPECT_NE(row, nullptr) << id;
    return *row;
  }
};

// Finished tasks are stored as "id;" and running ones as "id,step;". So "1;4;" and "2,1;" mean
// that 1 and 4 are done and that step 1 of task 2 was the last one played.
TEST_F(TaskManagerTest, RecordTextsGiveStepsProgressAndOfferedRows) {
  StartAt(3, "1;4;", "2,1;");
  // Rows 1 (1 step), 2 (3 steps), 3 (2 steps) count; the automatic row 4 does not.
  EXPECT_EQ(tasks->stageAllStep, 6);
  EXPECT_EQ(tasks->stageCurrStep, 3.0f);  // finished 1 + 1, in progress at stored step 1
  // 3 of 6 steps.
  EXPECT_EQ(tasks->ProgressPercentText(), "50%");
  EXPECT_EQ(tasks->finishTaskIDList, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(tasks->unfinishTaskIDList, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(IdsOf(tasks->showTaskList), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(IdsOf(tasks->autoTaskConfig), (std::vector<int32_t>{4}));
  // The row of another stage in the file is not part of this stage.
  EXPECT_EQ(tasks->GetTaskWithID(9), nullptr);
  // Unlike GetTaskWithID, this look-up also finds rows of other stages.
  EXPECT_EQ(tasks->GetTaskStageWithId(9), 2);
  // The largest finished id becomes the last finished task.
  EXPECT_EQ(record().LastFinishTaskID, 4);
  EXPECT_TRUE(story->requests.empty());
}

// Steps count from 0, so step 2 is the last of row 2's three. The entry leaves the running text
// and the id is added at the end of the finished text, which keeps the order of finishing and is
// not sorted.
TEST_F(TaskManagerTest, PlayingTheLastStepFinishesTheTaskAndRaisesProgress) {
  StartAt(3, "1;4;", "2,1;");
  tasks->DealTaskStatu(Row(2), 2);
  EXPECT_EQ(record().finishTaskString, "1;4;2;");
  EXPECT_EQ(record().currDoTaskString, "");
  // Row 2 counted 1 for its stored step and now counts its full 3: 3 - 1 + 3 = 5, and 5 / 6 is
  // shown as 83%.
  EXPECT_EQ(tasks->stageCurrStep, 5.0f);
  EXPECT_EQ(tasks->ProgressPercentText(), "83%");
  // The last finished task is the largest finished id, 4, once the lists are rebuilt.
  EXPECT_EQ(record().LastFinishTaskID, 4);
  EXPECT_EQ(record().LastFinishTaskStage, 3);
  EXPECT_EQ(IdsOf(tasks->showTaskList), (std::vector<int32_t>{3}));
  const auto changes = UserDataManager::Instance().GetChanges();
  EXPECT_TRUE(changes.count("finishTaskString"));
  EXPECT_TRUE(changes.count("currDoTaskString"));
  EXPECT_TRUE(changes.count("LastFinishTaskStage"));
}

// A running task counts its stored step number, so playing step 0 adds nothing yet and step 1
// gives 1. The last step replaces the entry with a finished id worth all 3, so progress goes from
// 1 to 3.
TEST_F(TaskManagerTest, AThreeStepTaskIsInProgressUntilItsLastStep) {
  StartAt(3, "", "");
  struct Step {
    int32_t step;
    const char* finished;
    const char* inProgress;
    float currStep;
  };
  const Step steps[] = {{0, "", "2,0;", 0.0f}, {1, "", "2,1;", 1.0f}, {2, "2;", "", 3.0f}};
  for (const Step& s : steps) {
    tasks->DealTaskStatu(Row(2), s.step);
    EXPECT_EQ(record().finishTaskString, s.finished) << s.step;
    EXPECT_EQ(record().currDoTaskString, s.inProgress) << s.step;
    EXPECT_EQ(tasks->stageCurrStep, s.currStep) << s.step;
  }
}

// A task without steps is played with step -1 and goes straight to the finished text. The running
// entry of task 2 must come through unchanged.
TEST_F(TaskManagerTest, ASingleStepTaskFinishesAtOnceAndNeverGetsAnEntry) {
  StartAt(3, "", "2,0;");
  tasks->DealTaskStatu(Row(1), -1);
  EXPECT_EQ(record().finishTaskString, "1;");
  EXPECT_EQ(record().currDoTaskString, "2,0;");
  // Finishing 1 meets the condition of row 3 and of the automatic row 4, which starts 0.1 s later.
  ASSERT_EQ(story->requests.size(), 1u);
  EXPECT_EQ(story->requests[0].taskID, 4);
  EXPECT_EQ(story->requests[0].taskStep, -1);
  EXPECT_FLOAT_EQ(story->requests[0].delayTime, 0.1f);
  EXPECT_FALSE(story->requests[0].isHideBtn);
  EXPECT_EQ(tasks->currAutoTaskID, 4);
}

TEST_F(TaskManagerTest, TwoRunningTasksAndOneFinishedCountTheirStoredSteps) {
  StartAt(3, "2;", "1,0;3,1;");
  EXPECT_EQ(tasks->stageCurrStep, 4.0f);  // 0 + 1 + 3
}

// The part before the dot is the task id: "4.1,5.2" needs both 4 and 5, finished in either order.
// An empty condition is met at once and a trailing comma does no harm, but a lone comma or an
// unreadable id is never met.
TEST_F(TaskManagerTest, AStartConditionNeedsEveryTaskItNames) {
  StartAt(3, "", "");
  TaskConfigData row;
  row.ID = 6;
  // Row 6 is added to the loaded stage by hand, so each case can change its condition without a
  // table of its own.
  tasks->currStageTask.emplace_back(6, row);
  struct Case {
    const char* condition;
    std::vector<int32_t> finished;
    bool met;
  };
  const Case cases[] = {
      {"4.1,5.2", {}, false},        {"4.1,5.2", {4}, false},     {"4.1,5.2", {5}, false},
      {"4.1,5.2", {5, 4}, true},     {"", {}, true},              {"4.1,", {4}, true},
      {",", {}, false},              {"x.1", {4}, false},
  };
  for (const Case& c : cases) {
    tasks->currStageTask.back().second.StartCondition = c.condition;
    tasks->finishTaskIDList = c.finished;
    EXPECT_EQ(tasks->JudgeTaskStartCondition(6), c.met) << c.condition << " with " << c.finished.size();
  }
}

// Row 4 starts by itself once 2 and 3 are both finished. Row 3 has two steps, so only the second
// call for it can set off the start.
TEST_F(TaskManagerTest, AnAutomaticTaskWaitsForAllItsConditionsAndDefersTheLastFinished) {
  StartAt(4, "1;", "");
  ASSERT_TRUE(story->requests.empty());
  EXPECT_EQ(IdsOf(tasks->showTaskList), (std::vector<int32_t>{2}));
  tasks->DealNewPlotFinish(2, -1);
  EXPECT_TRUE(story->requests.empty());  // row 4 also needs 3
  EXPECT_EQ(record().LastFinishTaskID, 2);
  tasks->DealNewPlotFinish(3, 0);
  tasks->DealNewPlotFinish(3, 1);
  ASSERT_EQ(story->requests.size(), 1u);
  EXPECT_EQ(story->requests[0].taskID, 4);
  EXPECT_EQ(record().LastFinishTaskID, 2);  // waits for the automatic task's own end
  // The call also clears currAutoTaskID, so it has to come before the automatic task is finished,
  // and it says yes only while that task is waiting.
  EXPECT_TRUE(tasks->JudgeAutoPlotInclude(4));
  EXPECT_EQ(tasks->currAutoTaskID, -1);
  tasks->DealAutoTaskFinish(4);
  EXPECT_EQ(record().finishTaskString, "1;2;3;4;");
  EXPECT_EQ(record().LastFinishTaskID, 4);
  EXPECT_EQ(record().LastFinishTaskStage, 4);
}

// A full stage stays the current one until DealStageTask is called. That call empties both task
// texts, raises the stage and loads the new table and script, so progress begins again at 0.
TEST_F(TaskManagerTest, TheStageAdvancesOnlyWhenTheRewardIsTaken) {
  StartAt(3, "1;2;3;4;", "");
  EXPECT_GE(tasks->taskProgress, 1.0f);
  EXPECT_EQ(record().stage, 3);
  EXPECT_TRUE(tasks->showTaskList.empty());

  tasks->DealStageTask();
  EXPECT_EQ(record().finishTaskString, "");
  EXPECT_EQ(record().currDoTaskString, "");
  EXPECT_EQ(record().stage, 4);
  EXPECT_TRUE(UserDataManager::Instance().GetChanges().count("stage"));
  EXPECT_EQ(tasks->stageAllStep, 3);
  EXPECT_EQ(stages->taskList.size(), 4u);  // the new chapter's script
  EXPECT_EQ(tasks->taskProgress, 0.0f);
  // The new stage's opening task plays by itself, 0.2 s later, with the castle buttons hidden.
  ASSERT_EQ(story->requests.size(), 1u);
  // The reference stays good because no request is added or removed below; the start time appears
  // in this same entry as frames run.
  const testing_support::StoryStartRequest& request = story->requests[0];
  EXPECT_EQ(request.taskID, 1);
  EXPECT_EQ(request.taskStep, -1);
  EXPECT_TRUE(request.isHideBtn);
  // At 60 frames a second the 0.2 s delay is 12 frames. After 9 the story has not started, shown
  // by a negative time; after 15 it has. The check below allows two frames of difference.
  Step(9);  // 0.15 s
  EXPECT_LT(story->requests[0].startedAt, 0.0f);
  Step(6);  // 0.25 s
  EXPECT_GT(story->requests[0].startedAt, 0.0f);
  EXPECT_NEAR(story->requests[0].startedAt - request.askedAt, 0.2f, 2 * kFrameTime);
}

// Neither the table nor the script of a stage past the end may be asked for, so the log must not
// name one in either spelling.
TEST_F(TaskManagerTest, PastTheLastStageNothingIsReadOrOffered) {
  StartAt(9, "", "");
  EXPECT_FALSE(tasks->taskConfig.has_value());
  EXPECT_TRUE(tasks->showTaskList.empty());
  EXPECT_TRUE(tasks->currStageTask.empty());
  EXPECT_EQ(tasks->taskProgress, 0.0f);
  EXPECT_TRUE(stages->taskList.empty());
  EXPECT_FALSE(log.Contains("chapter9"));
  EXPECT_FALSE(log.Contains("Chapter9"));
}

// The row is looked up by the stored stage 3, not by the current stage 4, since the last finished
// task can belong to the stage before. An id with no row gives an empty row.
TEST_F(TaskManagerTest, TheShownCharactersComeFromTheLastFinishedTasksRow) {
  StartAt(4, "", "");
  record().LastFinishTaskStage = 3;
  record().LastFinishTaskID = 4;
  EXPECT_EQ(tasks->GetShowRoleData().ExistRoleID, "0.1,3.1");
  EXPECT_EQ(tasks->GetShowRoleData().GenerateRole, "3(1.00,0.00,-9.00)");
  record().LastFinishTaskID = 7;
  EXPECT_EQ(tasks->GetShowRoleData(), TaskConfigData{});
}

// The repair runs as the castle starts, so the chosen variant is stored before StartAt. Look-ups
// here count from 1 while scripts count from 0: room 3, item 7 is read as (4, 8). 0 is what the
// repair writes, -1 means still locked, and the 2 chosen earlier must not be overwritten.
TEST_F(TaskManagerTest, TheUnlockRepairMarksEarlierChaptersAndFinishedTasksBuilt) {
  record().unlockItemInfo.clear();
  UserDataManager::Instance().AddUnlockItemInfo(2, 1, 2);  // a variant already chosen
  StartAt(3, "1;4;", "");
  UserDataManager& data = UserDataManager::Instance();
  // Chapter 1 builds room 3 item 7; chapter 2 rooms 0/1; task 1 of chapter 3 room 0 item 0.
  EXPECT_EQ(data.GetItemUnlockInfo(4, 8), 0);
  EXPECT_EQ(data.GetItemUnlockInfo(1, 2), 0);
  EXPECT_EQ(data.GetItemUnlockInfo(2, 1), 2);
  EXPECT_EQ(data.GetItemUnlockInfo(2, 3), 0);
  EXPECT_EQ(data.GetItemUnlockInfo(1, 1), 0);
  // Task 2 of chapter 3 is not finished: its builds stay locked.
  EXPECT_EQ(data.GetItemUnlockInfo(1, 3), -1);
}

// Row 1 has a single step and so should never be stored as running; its entry is turned into a
// finished id. Row 2 has three steps, and its entry stays.
TEST_F(TaskManagerTest, WrongInProgressEntriesOfSingleStepTasksAreFinished) {
  StartAt(3, "", "1,0;2,1;");
  tasks->DealWrongTask();
  EXPECT_EQ(record().finishTaskString, "1;");
  EXPECT_EQ(record().currDoTaskString, "2,1;");
}

// A bad entry costs only itself. Task 1 still counts 1 and task 3 its stored step 1, which makes
// 2, while "2,a" adds nothing.
TEST_F(TaskManagerTest, UnreadableRecordEntriesAreLoggedAndSkipped) {
  StartAt(3, "x;1;", "2,a;3,1;");
  EXPECT_EQ(tasks->finishTaskIDList, (std::vector<int32_t>{1}));
  EXPECT_EQ(tasks->stageCurrStep, 2.0f);
  EXPECT_TRUE(log.Contains("\"x\" is not a task id"));
  EXPECT_TRUE(log.Contains("\"2,a\""));
}

// The bad name is emptied but its row is kept, and the names of other rows are untouched.
TEST_F(TaskManagerTest, AnIconNameThatLeavesItsFolderIsDropped) {
  StartAt(3, "", "");
  EXPECT_EQ(Row(3).TitleImage, "");
  EXPECT_EQ(Row(2).TitleImage, "t2");
  EXPECT_TRUE(log.Contains("leaves the icon folder"));
}

TEST_F(TaskManagerTest, WithoutAStoryPlayerAStartIsLoggedOnce) {
  // The player is removed before the castle starts, so the start of stage 4's opening task finds
  // none. The pointer is cleared because its object is gone.
  engine::Object::DestroyImmediate(&story->gameObject());
  story = nullptr;
  StartAt(4, "", "");
  // A second pass over the tasks must not log the same message again.
  tasks->DealShowTaskData();
  EXPECT_EQ(log.CountContaining("no story player"), 1u);
}

}  // namespace
