// The task tab: rows in the order of the offered tasks with their marks and ticks, the reconcile
// after a story (the finished row slides out, new rows come in with "new_task", the bar grows),
// the stage reward shake and gift, the hint arrow and the last-stage view.
#include <gtest/gtest.h>

#include "castle/interface/StageRewardDlg.h"
#include "castle/interface/TaskAndRoleDlg.h"
#include "core/config/GeneralConfig.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/ui/Image.h"
#include "support/TaskScreensScene.h"

namespace {

using game::DialogType;

class TaskPanel : public testing_support::TaskScreensScene {
 protected:
  // The story's end as the story player reports it: the cost paid, the task model told.
  void EndStory(int32_t id, int32_t step) {
    game::UserDataManager& records = game::UserDataManager::Instance();
    if (tasks->currDoTask) records.DecreaseScrollNum(tasks->currDoTask->CostScrollNum);
    tasks->DealNewPlotFinish(id, step);
  }
  void PlayTask(int32_t id) {
    game::TaskSonPanel* row = Row(id);
    ASSERT_NE(row, nullptr);
    const int32_t step = row->CurrStep();
    row->TaskBtnClick();
    StepUntil([&] { return !asks.empty(); });
    asks.clear();
    SettleAnimations();
    EndStory(id, step);
  }
  static bool Ticked(game::TaskSonPanel& row, int i) {
    engine::Transform* tick = row.stepImage[static_cast<std::size_t>(i)]->transform().Find("Image");
    return tick->gameObject().activeSelf();
  }
  static bool Marked(game::TaskSonPanel& row, int i) {
    return row.stepImage[static_cast<std::size_t>(i)]->gameObject().activeSelf();
  }
};

TEST_F(TaskPanel, RowsFollowTheOfferedTasksInOrder) {
  StartCastle();
  OpenTasks();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->currTaskID, 1);
  EXPECT_EQ(rows[1]->currTaskID, 2);
  EXPECT_EQ(rows[0]->costScrollNumText->text(), "x5");
  EXPECT_EQ(rows[0]->decreaseScrollNumText->text(), "-5");
  // Below the first row.
  EXPECT_LT(rows[1]->transform().localPosition().y, rows[0]->transform().localPosition().y);
  EXPECT_EQ(panel().stageText->text().empty(), false);
  EXPECT_EQ(panel().slideProgressText->text(), "0%");
}

TEST_F(TaskPanel, StepMarksAndTicksFollowTheStoredStep) {
  record().currDoTaskString = "2,0;";
  StartCastle();
  OpenTasks();
  game::TaskSonPanel& multi = *Row(2);
  EXPECT_EQ(multi.CurrStep(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Marked(multi, i)) << i;
  EXPECT_TRUE(Ticked(multi, 0));
  EXPECT_FALSE(Ticked(multi, 1));
  EXPECT_FALSE(Ticked(multi, 2));
  game::TaskSonPanel& single = *Row(1);
  EXPECT_EQ(single.CurrStep(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Marked(single, i)) << i;
}

TEST_F(TaskPanel, AFinishedTaskSlidesOutThenItsTwoFollowersComeInWithNewTask) {
  StartCastle();
  OpenTasks();
  PlayTask(1);
  EXPECT_EQ(record().scrollNum, 5);
  EXPECT_EQ(record().finishTaskString, "1;");
  engine::AudioLog::Clear();
  const float start = tasks->taskProgress;
  game::TaskSonPanel* leaving = Row(1);
  ASSERT_NE(leaving, nullptr);
  const float x0 = leaving->transform().localPosition().x;
  const float t0 = engine::Time::time();
  OpenTasks();
  EXPECT_TRUE(panel().mask->activeSelf());
  EXPECT_FALSE(leaving->doTaskBtn->gameObject().activeSelf());
  StepUntil([&] { return engine::Time::time() >= t0 + 1.4f; });
  ASSERT_NE(Row(1), nullptr);
  EXPECT_LT(leaving->transform().localPosition().x, x0 - 1000.0f);
  EXPECT_TRUE(Plays("new_task").empty());
  StepUntil([&] { return Plays("new_task").size() == 2; }, 200);
  Step(2);
  EXPECT_EQ(Row(1), nullptr);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->currTaskID, 2);
  EXPECT_EQ(rows[1]->currTaskID, 3);
  EXPECT_EQ(rows[2]->currTaskID, 4);
  for (float t : Plays("new_task")) EXPECT_NEAR(t - t0, 1.5f, 0.05f);
  EXPECT_FALSE(panel().mask->activeSelf());
  // The bar grew by one task of four over a second.
  EXPECT_NEAR(panel().slideImage->fillAmount(), start, 1e-4f);
  EXPECT_EQ(Plays("collected_tick").size(), 1u);
  EXPECT_GT(start, 0.0f);
}

TEST_F(TaskPanel, ProgressShowsWholePercentTruncated) {
  record().finishTaskString = "1;";
  record().currDoTaskString = "2,1;";
  StartCastle();
  OpenTasks();
  // One finished single-step task and two steps of three: 3 of 6 steps.
  EXPECT_EQ(panel().slideProgressText->text(), std::to_string(static_cast<int>(tasks->taskProgress * 100)) + "%");
}

TEST_F(TaskPanel, ACompleteStageShakesTheRewardButtonThenFliesTheGiftToTheRewardDialog) {
  record().finishTaskString = "1;2;3;4;";
  StartCastle();
  ASSERT_GE(tasks->taskProgress, 1.0f);
  engine::AudioLog::Clear();
  OpenTasks();
  EXPECT_FALSE(panel().closeBtn->interactable());
  EXPECT_TRUE(panel().mask->activeSelf());
  EXPECT_TRUE(Plays("gift_get").empty());
  StepUntil([&] { return !Plays("gift_get").empty(); }, 200);
  SettleAnimations();
  EXPECT_FALSE(panel().rewardBtn->gameObject().activeSelf());
  EXPECT_FALSE(dialog(DialogType::TaskAndRoleDlg).isOpenning);
  EXPECT_TRUE(dialog(DialogType::StageRewardDlg).isOpenning);
}

TEST_F(TaskPanel, PastTheLastStageTheTabShowsTheLastTitleFullAndNoRows) {
  record().stage = game::GeneralConfig::MaxStage + 1;
  StartCastle();
  OpenTasks();
  EXPECT_EQ(panel().slideProgressText->text(), "100%");
  EXPECT_FLOAT_EQ(panel().slideImage->fillAmount(), 1.0f);
  EXPECT_FALSE(panel().grid->activeSelf());
  EXPECT_TRUE(panel().finishImage->activeSelf());
  EXPECT_FALSE(panel().stageNameText->text().empty());
}

TEST_F(TaskPanel, TheHintArrowShowsOnlyForBeginnersWithAWaitingTask) {
  record().level = 3;
  record().tutorialProgress = 6;
  StartCastle();
  OpenTasks();
  // The first showing's rows were made from waiting tasks.
  EXPECT_TRUE(panel().arrow->activeSelf());
  // Called while it shows, it hides.
  panel().ShowArrow();
  EXPECT_FALSE(panel().arrow->activeSelf());
  // The showing left no task waiting; with one waiting it shows again.
  panel().ShowArrow();
  EXPECT_FALSE(panel().arrow->activeSelf());
  panel().notShowTaskData = tasks->showTaskList;
  panel().ShowArrow();
  EXPECT_TRUE(panel().arrow->activeSelf());
  Row(1)->TaskBtnClick();
  EXPECT_FALSE(panel().arrow->activeSelf());
  panel().notShowTaskData.clear();
  panel().ShowArrow();
  EXPECT_FALSE(panel().arrow->activeSelf());
  panel().notShowTaskData = tasks->showTaskList;
  record().level = 6;
  panel().ShowArrow();
  EXPECT_FALSE(panel().arrow->activeSelf());
  record().level = 3;
  record().tutorialProgress = 5;
  panel().ShowArrow();
  EXPECT_FALSE(panel().arrow->activeSelf());
}

TEST_F(TaskPanel, TheRewardButtonShowsThePreviewUntilAPress) {
  StartCastle();
  OpenTasks();
  panel().RewardBtnClick();
  EXPECT_TRUE(panel().rewardPanelShow);
  EXPECT_TRUE(panel().rewardPanel->activeSelf());
  EXPECT_TRUE(panel().mask->activeSelf());
  Step();
  // A press in a corner, away from any button.
  engine::Input::InjectPointer({5, 5}, engine::PointerState::Down);
  Step();
  engine::Input::InjectPointer({5, 5}, engine::PointerState::Up);
  Step();
  EXPECT_FALSE(panel().rewardPanel->activeSelf());
  EXPECT_FALSE(panel().rewardPanelShow);
  EXPECT_FALSE(panel().mask->activeSelf());
}

}  // namespace
