// The story player on virtual time: steps and their conditions, step times, build steps, skip,
// cancel, the end of a story with its cost and task model, the tutorial stories, and the hangs
// the player guards against.
#include "story/PlotManager.h"

#include <gtest/gtest.h>

#include "PlotScene.h"
#include "castle/scene/CameraHooks.h"
#include "core/hooks/StoryState.h"
#include "core/config/TestConfig.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/loop/Time.h"
#include "story/PlotCameraManager.h"
#include "story/PlotDialogManager.h"
#include "story/PlotRoleAniManager.h"

namespace {

using game::CDAction;
using game::PlotManager;
using game::RoleType;
using namespace testing_support;

class PlotManagerTest : public PlotScene {};

TEST_F(PlotManagerTest, AnEmptyActionEndsAtTheNextFrameCheck) {
  PlotManager& player = StartPlot();
  // Neither action registers a condition, so each step counts as finished as soon as it starts.
  // Moving on is still left to the frame check, one step per frame: two actions take two frames.
  // Steps are numbered from 1, and 0 means that no story is running.
  game::Task task = TaskOf({EmptyAction(), EmptyAction()});
  player.StartNewPlot(&task);
  EXPECT_EQ(player.currStep, 1);
  EXPECT_TRUE(player.isStepFinished) << "nothing was started";
  EXPECT_FALSE(player.isPlotFinish);
  Step();
  EXPECT_EQ(player.currStep, 2);
  Step();
  EXPECT_TRUE(player.isPlotFinish);
  EXPECT_EQ(player.currStep, 0);
}

TEST_F(PlotManagerTest, AnEffectOnlyStepEndsOneClipLengthLater) {
  PlotManager& player = StartPlot();
  // Without the clip the step could end for another reason, and the times measured below would say
  // nothing about the effect.
  ASSERT_TRUE(audio->HasEffect("sound_knock"));
  game::Task task = TaskOf({EffectAction()});
  player.StartNewPlot(&task);
  ASSERT_EQ(player.stepFinishCondition.size(), 1u);
  const float seconds = SecondsUntilPlotEnds();
  // sound_knock is 1.2 s long; the report is seen at the next frame check.
  EXPECT_GE(seconds, 1.2f - 1e-4f);
  // The lower bound allows for rounding in the summed frame times, the upper one for the frames
  // between the report and the change of step.
  EXPECT_LE(seconds, 1.2f + 3 * kFrameTime);
}

TEST_F(PlotManagerTest, AStepTimeEndsTheStepAndALateCameraReportIsIgnored) {
  // No camera manager: its move would take 5 s; the report is sent by hand.
  PlotManager& player = StartPlot(All & ~Camera & ~Dialog);
  // With the camera and dialog managers left out, nobody completes their conditions. The first
  // step can therefore end only through its step time of 2 seconds, and the second stays open for
  // the late report.
  game::Task task = TaskOf({CameraAction(2.0f), ConversationAction()});
  player.StartNewPlot(&task);
  const float start = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return player.currStep == 2; }, 1000));
  EXPECT_NEAR(engine::Time::time() - start, 2.0f, 2.5f * kFrameTime);
  StepSeconds(3.0f);
  // Reports carry the number of the step they belong to. The story is at step 2 by now, so one for
  // step 1 is dropped; otherwise the old camera move would close the conversation.
  player.FinishOneCondition(1);  // the camera at 5 s
  EXPECT_FALSE(player.isStepFinished) << "the conversation step is still open";
  EXPECT_EQ(player.stepFinishCondition, std::vector<bool>{false});
}

TEST_F(PlotManagerTest, ABuildStepPlaysNoConversationAndStartsItsRolesWithTheItemEffect) {
  // No item manager: the build step stays open until the item reports.
  PlotManager& player = StartPlot(All & ~Item);
  // The action carries a conversation and roles besides the build, yet the start registers one
  // condition. The conversation is left out altogether and the roles are put off until the item's
  // effect begins. A plotStep of -2 is what the two managers show while nothing has been started
  // on them.
  CDAction build = BuildAction();
  build.convConfig = ConversationAction().convConfig;
  build.roleConfig = RoleAction(RoleType::Brena, {"Happy"}).roleConfig;
  game::Task task = TaskOf({build});
  player.StartNewPlot(&task);
  EXPECT_EQ(player.stepFinishCondition.size(), 1u) << "only the build";
  EXPECT_EQ(game::PlotDialogManager::Instance()->plotStep, -2) << "no conversation";
  EXPECT_EQ(game::PlotRoleAniManager::Instance()->plotStep, -2) << "no roles yet";
  Step(3);
  // Called by hand in place of the item. It adds the roles' condition to the open step and hands
  // the role manager step number 1, so the build step now waits for both.
  player.PlotInsertRoleAction();  // the item's effect begins
  EXPECT_EQ(player.stepFinishCondition.size(), 2u);
  EXPECT_EQ(game::PlotRoleAniManager::Instance()->plotStep, 1);
  EXPECT_EQ(game::PlotDialogManager::Instance()->plotStep, -2);
}

TEST_F(PlotManagerTest, SkipOverTwoConversationsContinuesAtTheCameraStepAsStepOne) {
  PlotManager& player = StartPlot(All & ~Dialog & ~Camera);
  CDAction camera = CameraAction();
  // The player works on the caller's task through the pointer, and a skip erases from its list. Of
  // the four actions the running conversation and the two after it go, which leaves the camera
  // action as the new step 1. The task has to outlive the story, and indexes taken before a skip
  // no longer fit.
  game::Task task = TaskOf({ConversationAction(), ConversationAction(), ConversationAction(), camera});
  player.StartNewPlot(&task);
  Step(2);
  ASSERT_EQ(player.currStep, 1);
  player.SkipNewStep();
  ASSERT_EQ(task.actions.size(), 1u) << "the shortened list is the chapter's own";
  EXPECT_TRUE(task.actions[0].camConfig.isSet);
  EXPECT_EQ(player.currStep, 1);
  EXPECT_FALSE(player.isPlotFinish);
  EXPECT_EQ(player.stepFinishCondition.size(), 1u);
}

TEST_F(PlotManagerTest, AConversationStepWithAWalkIsASkipTarget) {
  PlotManager& player = StartPlot(All & ~Dialog & ~RoleAni);
  CDAction walk = ConversationAction();
  // The walk entry among the animations makes this step one that a skip must not jump over, while
  // the step with "Talk" alone is passed.
  walk.roleConfig = RoleAction(RoleType::Brena, {"Talk", "W(1,0,2)(0,0,0,1)"}).roleConfig;
  CDAction plain = ConversationAction();
  plain.roleConfig = RoleAction(RoleType::Brena, {"Talk"}).roleConfig;
  game::Task task = TaskOf({ConversationAction(), plain, walk, ConversationAction()});
  player.StartNewPlot(&task);
  player.SkipNewStep();
  ASSERT_EQ(task.actions.size(), 2u);
  // Only the walking step has two animation entries, so the count tells it apart from the plain
  // one.
  EXPECT_EQ(task.actions[0].roleConfig.roles[0].second.anim.size(), 2u) << "the walking step";
}

TEST_F(PlotManagerTest, SkipDuringTheLastConversationsEndsTheStoryWithItsFullEnd) {
  StartTasks();
  PlotManager& player = StartPlot(All & ~Dialog);
  record().scrollNum = 20;
  game::TaskConfigData row;
  row.ID = 2;
  row.CostScrollNum = 3;
  // The current task and currTaskID both name task 2, so the end finds a cost to charge: 20
  // scrolls less 3 leaves 17.
  tasks->currDoTask = row;
  player.currTaskID = 2;
  game::Task task = TaskOf({ConversationAction(), ConversationAction()});
  player.StartNewPlot(&task);
  // Both actions are plain conversations, so the skip finds no step to land on and ends the story
  // inside the call, with payment and the message to the task model included.
  player.SkipNewStep();
  EXPECT_TRUE(player.isPlotFinish);
  EXPECT_EQ(record().scrollNum, 17) << "the cost is paid";
  EXPECT_FALSE(tasks->currDoTask) << "the task model was told";
}

TEST_F(PlotManagerTest, FinishOneConditionWithMinusOneCountsForTheRunningStep) {
  PlotManager& player = StartPlot(All & ~Dialog);
  game::Task task = TaskOf({ConversationAction(), EmptyAction()});
  player.StartNewPlot(&task);
  // Step 1 is running, so a report for step 5 must not count. The -1 below stands for whichever
  // step is running, for callers that do not know its number, and it takes effect without waiting
  // for a frame.
  player.FinishOneCondition(5);
  EXPECT_FALSE(player.isStepFinished);
  game::StoryHooks::FinishOneCondition(-1);  // the stage-renovated dialog's close
  EXPECT_TRUE(player.isStepFinished);
}

TEST_F(PlotManagerTest, CancelInABuildStepChargesNothing) {
  StartTasks();
  PlotManager& player = StartPlot(All & ~Item);
  game::TaskConfigData row;
  row.CostScrollNum = 5;
  tasks->currDoTask = row;
  game::Task task = TaskOf({BuildAction()});
  // The delayed start sets the story up for task 1 with no delay, and the direct start below then
  // supplies the actions.
  player.DelayStartPlot(1, -1, 0.0f, false);
  player.StartNewPlot(&task);
  player.CancelAllStep();
  // A second of frames gives anything still pending after the cancel time to run. A charge would
  // show as 15 scrolls instead of 20, and the current task has to stay set because its story was
  // not completed.
  StepSeconds(1.0f);
  EXPECT_TRUE(player.isPlotFinish);
  EXPECT_EQ(record().scrollNum, 20);
  EXPECT_TRUE(tasks->currDoTask);
}

// --- The end of a story and the tutorial stories ---

struct EndCase {
  // The first three fields give the case's name and starting state; the others are what must hold
  // two frames after a one-step story was started.
  const char* name;
  int stage;
  int taskID;
  int progress;        // tutorial progress afterwards
  bool taskDialogOpen;
  bool curtain;
  bool autoQueued;  // the task model queued the automatic task that follows
};

class PlotEndTest : public PlotScene, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PlotEndTest, TheTutorialStoriesLeadOn) {
  const EndCase& c = GetParam();
  record().stage = c.stage;
  // Progress starts at 3, so a case that expects 3 checks that the story's end left it alone,
  // while 2 and 6 show that it was written.
  record().tutorialProgress = 3;
  StartTasks();
  PlotManager& player = StartPlot();
  game::Task task = TaskOf({EmptyAction()});
  player.currTaskID = c.taskID;
  player.currTaskStepID = -1;
  player.StartNewPlot(&task);
  Step(2);
  // These two checks belong together: with an automatic task queued the player no longer counts as
  // finished, and without one it does.
  EXPECT_EQ(player.isPlotFinish, !c.autoQueued);
  EXPECT_EQ(tasks->currAutoTaskID != -1, c.autoQueued);
  EXPECT_EQ(record().tutorialProgress, c.progress);
  EXPECT_EQ(Up(game::DialogType::TaskAndRoleDlg), c.taskDialogOpen);
  // The manager need not exist in every case, and its absence counts as no curtain, so the null
  // check has to come first.
  EXPECT_EQ(game::SceneTransManager::Instance() != nullptr && game::SceneTransManager::Instance()->isReadySwitch,
            c.curtain);
}

// Task 1 appears twice because the outcome depends on the stage as well: in stage 1 it opens the
// task dialog and sets progress 6, in stage 2 it queues the automatic task. Task 3 in stage 2
// triggers none of these.
INSTANTIATE_TEST_SUITE_P(Stories, PlotEndTest,
                         ::testing::Values(EndCase{"FirstStart", 1, 0, 2, false, true, false},
                                           EndCase{"TaskOneStageOne", 1, 1, 6, true, false, false},
                                           EndCase{"TaskOneStageTwo", 2, 1, 3, false, false, true},
                                           EndCase{"TaskThreeStageTwo", 2, 3, 3, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Hangs the player guards against ---

TEST_F(PlotManagerTest, AStoryForAMissingTaskEndsAtOnceAndReleasesTheCastle) {
  StartTasks();
  PlotManager& player = StartPlot();
  bool locked = true;
  // The player counts as busy from this call on, before the 0.2 seconds are over and the missing
  // story is noticed. Without an end on that path it would stay busy and the castle locked.
  player.DelayStartPlot(99, 4, 0.2f, false);
  EXPECT_FALSE(player.isPlotFinish);
  StepSeconds(0.5f);
  EXPECT_TRUE(player.isPlotFinish);
  EXPECT_TRUE(player.isStepFinished);
  // Asks through the shared story state instead of the player, to check that the release also
  // shows there.
  locked = !game::StoryState::PlotFinished();
  EXPECT_FALSE(locked);
  EXPECT_TRUE(log.Contains("no story for task 99"));
}

TEST_F(PlotManagerTest, AnUntimedStepAfterASkipFromATimedStepCanEnd) {
  PlotManager& player = StartPlot(All & ~Dialog);
  // The skip leaves the timed first step, passes the conversation and lands on the effect step,
  // the third action.
  game::Task task = TaskOf({EmptyAction(5.0f), ConversationAction(), EffectAction(3.0f), EmptyAction()});
  task.actions[0].camConfig.isSet = true;  // timed camera step
  player.StartNewPlot(&task);
  Step(3);
  ASSERT_FALSE(player.delayTimeFinish) << "the step time runs";
  player.SkipNewStep();  // lands on the effect step
  // The abandoned step had set this flag to false for its five seconds. The skip has to set it
  // back, or the new step would wait for a timer that no longer belongs to it.
  EXPECT_TRUE(player.delayTimeFinish);
  EXPECT_GT(SecondsUntilPlotEnds(), 0.0f);
}

TEST_F(PlotManagerTest, AnUntimedStepWithMusicEnds) {
  PlotManager& player = StartPlot();
  // The action carries music and nothing else, so no other work in the step could bring about its
  // end.
  CDAction music = EmptyAction();
  music.audioConfig.isSet = true;
  music.audioConfig.isMusicSet = true;
  music.audioConfig.musicName = game::MusicClip::sound_horn;
  game::Task task = TaskOf({music});
  player.StartNewPlot(&task);
  EXPECT_GT(SecondsUntilPlotEnds(5.0f), 0.0f);
}

TEST_F(PlotManagerTest, LoopingAndStoppingEffectsDoNotHoldTheirStep) {
  PlotManager& player = StartPlot();
  CDAction loop = EffectAction();
  loop.audioConfig.isEffectLoop = true;
  CDAction stop = EffectAction();
  stop.audioConfig.isEffectStop = true;
  game::Task task = TaskOf({loop, stop});
  player.StartNewPlot(&task);
  // Two steps have to fit into 0.5 seconds, less than half of one 1.2 second clip, so neither the
  // looping nor the stopped effect can have been waited for.
  EXPECT_GT(SecondsUntilPlotEnds(0.5f), 0.0f);
}

TEST_F(PlotManagerTest, AnEmptyConversationAndAMissingItemReportTheNextFrame) {
  PlotManager& player = StartPlot();
  CDAction missing = BuildAction();
  missing.buildConfig.roomID = 99;
  // The conversation consists of one empty line and the build names a room that does not exist.
  // Either would hang the story if its manager stayed silent, so the short limit covers both
  // reports.
  game::Task task = TaskOf({ConversationAction({""}), missing});
  player.StartNewPlot(&task);
  EXPECT_GT(SecondsUntilPlotEnds(0.2f), 0.0f);
}

TEST_F(PlotManagerTest, ALateSkipPressAfterTheEndChangesNothing) {
  StartTasks();
  PlotManager& player = StartPlot();
  game::Task task = TaskOf({EmptyAction()});
  player.StartNewPlot(&task);
  Step(2);
  ASSERT_TRUE(player.isPlotFinish);
  // Taken after the story has ended, so the comparison shows whether the late press ran the end
  // again and recorded a task a second time.
  const std::string finished = record().finishTaskString;
  player.SkipNewStep();
  EXPECT_TRUE(player.isPlotFinish);
  EXPECT_EQ(record().finishTaskString, finished);
}

}  // namespace
