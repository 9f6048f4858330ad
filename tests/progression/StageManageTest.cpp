// The stage table, the current chapter's stories and the unlock repair's look-ups.
#include "progression/StageManage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/ItemIndex.h"
#include "support/StoryScene.h"

namespace {

using game::ItemIndex;
using game::Task;

class StageManageTest : public testing_support::StoryScene {
 protected:
  // The order matters: StartCastle loads the chapter of the stage it finds in the record.
  void StartAt(int32_t stage) {
    record().stage = stage;
    StartCastle();
  }
  // A null task gives "(none)", so a failed look-up shows up as a wrong name instead of a crash.
  static std::string NameOf(const Task* task) { return task ? task->taskElem.name() : "(none)"; }
};

// The same id means different places: id 1 is the second story of stage 1 but the first of stage
// 2.
TEST_F(StageManageTest, StageOneCountsTasksFromZeroAndLaterStagesFromOne) {
  StartAt(1);
  EXPECT_EQ(NameOf(stages->GetActionWithTaskId(0, -1)), "Opening");
  EXPECT_EQ(NameOf(stages->GetActionWithTaskId(1, -1)), "Second");
  // The old stories are removed by hand, so those found below can only come from the new reading.
  stages->taskList.clear();
  record().stage = 2;
  stages->LoadChapterInfo();
  EXPECT_EQ(NameOf(stages->GetActionWithTaskId(1, -1)), "Task1");
  EXPECT_EQ(stages->xmlTaskNodes.size(), 2u);
}

TEST_F(StageManageTest, ATaskWithTwoSubTasksHasTwoStepsAndNoActions) {
  StartAt(2);
  Task* task = stages->GetActionWithTaskId(2, -1);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(task->subTaskList.has_value());
  EXPECT_EQ(task->subTaskList->size(), 2u);
  EXPECT_TRUE(task->actions.empty());
  // Steps are numbered from 0, so step 1 is the second of the two.
  Task* second = stages->GetActionWithTaskId(2, 1);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->actions.size(), 2u);
  EXPECT_EQ(second->actions[0].otherConfig.unlockRoomID, 4);
  EXPECT_FLOAT_EQ(second->actions[0].tm, 0.5f);
  // The object is the chapter's own: a change lasts until the chapter is read again.
  second->actions[0].tm = 9.0f;
  EXPECT_FLOAT_EQ(stages->GetActionWithTaskId(2, 1)->actions[0].tm, 9.0f);
}

// Four ways to miss: an id past the end, an id below the first of a stage that counts from 1, a
// step of a task without steps and a step past the last. Each one logs its own error.
TEST_F(StageManageTest, AStoryTheChapterLacksIsNullWithAnError) {
  StartAt(2);
  EXPECT_EQ(stages->GetActionWithTaskId(3, -1), nullptr);
  EXPECT_EQ(stages->GetActionWithTaskId(0, -1), nullptr);
  EXPECT_EQ(stages->GetActionWithTaskId(1, 0), nullptr);  // task 1 has no steps
  EXPECT_EQ(stages->GetActionWithTaskId(2, 2), nullptr);
  EXPECT_EQ(log.CountContaining("StageManage: chapter 2 has no"), 4u);
}

// A stage without an award or a name gives an empty text, not an error.
TEST_F(StageManageTest, TheStageAwardIsTheFirstRowsAndEmptyWithoutOne) {
  StartAt(3);
  EXPECT_EQ(stages->GetStageAward(3), "7,300;1,2");
  EXPECT_EQ(stages->GetStageAward(4), "7,400");
  EXPECT_EQ(stages->GetStageAward(5), "");
  EXPECT_EQ(stages->GetStageName(3), "StageName_3");
  EXPECT_EQ(stages->GetStageName(8), "");
}

// Looks into chapter 2 while chapter 1 is loaded. The stage look-up returns the builds of all
// tasks, the other those of one task over its steps: {1, 0} and {1, 2} are task 2's, which leaves
// {0, 1} to task 1. Rooms and items count from 0.
TEST_F(StageManageTest, BuildLookUpsCoverEveryStepAndLeaveTheChapterAlone) {
  StartAt(1);
  EXPECT_EQ(stages->GetItemWithStageId(2), (std::vector<ItemIndex>{{0, 1}, {1, 0}, {1, 2}}));
  EXPECT_EQ(stages->GetUnlockItemID(2, 2), (std::vector<ItemIndex>{{1, 0}, {1, 2}}));
  EXPECT_EQ(stages->GetUnlockItemID(1, 1), (std::vector<ItemIndex>{{3, 7}}));
  EXPECT_FALSE(stages->GetActionWithStageAndTaskId(2, 2).has_value());
  // The loaded chapter's elements are still there to write back through.
  ASSERT_EQ(stages->taskList.size(), 2u);
  EXPECT_EQ(NameOf(&stages->taskList[0]), "Opening");
  EXPECT_EQ(std::string(stages->plotRoot.name()), "Chapter1");
}

// The fault is in the second task, yet the first is not kept either: a chapter is taken whole or
// not at all. The message gives the path down to the action, so the place can be found in the
// script.
TEST_F(StageManageTest, AFaultyChapterIsReportedWithFileAndElementAndAddsNoTask) {
  StartAt(5);
  EXPECT_TRUE(stages->taskList.empty());
  EXPECT_TRUE(log.Contains("Config/Plot/Chapter5: Chapter5/Task2/Action2: attribute \"Time\" is missing"));
  EXPECT_TRUE(stages->GetItemWithStageId(5).empty());
  // For the same faulty chapter the stage look-up is empty, but this one returns the single entry
  // {0, 0}.
  EXPECT_TRUE(stages->GetUnlockItemID(5, 1) == (std::vector<ItemIndex>{{0, 0}}));
}

TEST_F(StageManageTest, AMissingChapterIsReportedAndLeavesTheListEmpty) {
  StartAt(7);
  EXPECT_TRUE(stages->taskList.empty());
  EXPECT_TRUE(log.Contains("Config/Plot/Chapter7: the script is missing"));
}

// Starting the castle has already logged, so the log is cleared to show that this reading adds
// nothing, not even a missing script message.
TEST_F(StageManageTest, PastTheLastStageNoChapterIsRead) {
  StartAt(9);
  log.Clear();
  stages->LoadChapterInfo();
  EXPECT_TRUE(stages->taskList.empty());
  EXPECT_EQ(log.Count(), 0u);
}

}  // namespace
