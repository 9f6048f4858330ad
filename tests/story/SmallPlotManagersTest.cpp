// The small story steps: the black screen and its timing, the rename prompts, the chapter end,
// the room unlock and the audio parts.
#include <gtest/gtest.h>

#include "PlotScene.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/RenameDlg.h"
#include "engine/loop/Time.h"
#include "story/BlankScreenDlg.h"
#include "story/PlotBlankScreenManager.h"
#include "story/PlotFinishStageManager.h"
#include "story/PlotMusicManager.h"
#include "story/PlotRenameManager.h"

namespace {

using game::CDAction;
using game::DialogType;
using namespace testing_support;

// Runs the small story steps one at a time, either through a task given to the story player or by
// calling the step's manager directly. The direct calls suit tests that need only one manager's
// state, while the tasks also show when the player regards the step as finished. Dialog checks go
// through Up, usually after SettleAnimations, since opening and closing take time. The constructor
// swaps in the real black screen dialog before any test starts the player.
class SmallPlotManagersTest : public PlotScene {
 protected:
  SmallPlotManagersTest() {
    // This dialog's own template in place of the empty panel made for its kind.
    manager().DestroyDialog(DialogType::BlankScreenDlg);
    // Registration has to come between the destroy and the create: the new dialog is built from
    // the template known at that moment.
    game::BlankScreenDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::BlankScreenDlg);
  }
  // Takes a plain function pointer, so the lambdas passed in must not capture anything.
  static CDAction Other(void (*set)(game::CDOtherConfig&)) {
    CDAction action;
    action.otherConfig.isSet = true;
    set(action.otherConfig);
    return action;
  }
};

TEST_F(SmallPlotManagersTest, ABlackScreenStepLastsSixPointSixSeconds) {
  StartPlot();
  game::Task task = TaskOf({Other([](game::CDOtherConfig& o) { o.isBlackScreen = true; })});
  plot->StartNewPlot(&task);
  ASSERT_TRUE(Up(DialogType::BlankScreenDlg));
  const float start = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return plot->isStepFinished; }, 60 * 10));
  // The end is only seen on a frame boundary, hence the tolerance of one and a half frames around
  // 6.6 s.
  EXPECT_NEAR(engine::Time::time() - start, 6.6f, 1.5f * kFrameTime);
  game::BlankScreenDlg* dialog = game::BlankScreenDlg::Instance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_NEAR(dialog->blankImage->color().a, 0.0f, 0.01f) << "faded back";
  // The step is finished before the dialog has closed, so the closing animation needs to run out
  // before the dialog counts as down.
  SettleAnimations();
  EXPECT_FALSE(Up(DialogType::BlankScreenDlg));
}

TEST_F(SmallPlotManagersTest, TheScreenIsBlackWithTheLineInTheMiddleOfTheSequence) {
  StartPlot();
  // Started directly, with no task playing. 2.5 s lies well inside the 6.6 s sequence, after the
  // fade to black and before the fade back.
  game::PlotBlankScreenManager::Instance()->StartBlankScreen(1);
  StepSeconds(2.5f);
  game::BlankScreenDlg* dialog = game::BlankScreenDlg::Instance();
  EXPECT_NEAR(dialog->blankImage->color().a, 1.0f, 0.01f);
  EXPECT_GT(dialog->contentText->color().a, 0.9f);
  EXPECT_FALSE(dialog->contentText->text().empty());
  // No frame is stepped before the next check, so the stop itself has to hide the dialog.
  game::PlotBlankScreenManager::Instance()->StopStep();
  EXPECT_FALSE(dialog->gameObject().activeSelf()) << "aborted at once";
}

// A level opened while the castle's first story blacks the screen out: the castle goes, its
// black screen with it, and nothing of it covers the level (the dialog layer stays).
TEST_F(SmallPlotManagersTest, ABlackScreenStillUpWhenTheCastleGoesGoesWithIt) {
  StartPlot();
  game::PlotBlankScreenManager* blank = game::PlotBlankScreenManager::Instance();
  ASSERT_NE(blank, nullptr);
  blank->StartBlankScreen(1);
  StepSeconds(2.5f);
  ASSERT_TRUE(Up(DialogType::BlankScreenDlg));
  // Destroys only the manager component, in the middle of its sequence. The dialog belongs to the
  // dialog layer and survives, so the manager's teardown has to hide it.
  engine::Object::DestroyImmediate(blank);
  game::BlankScreenDlg* dialog = game::BlankScreenDlg::Instance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->gameObject().activeSelf());
  EXPECT_FALSE(manager().IsDialogShowing()) << "no dialog is left open to take the back key";
  // About 4.1 s of the sequence were left, so 7 s would reveal any part of it that still ran.
  StepSeconds(7.0f);
  EXPECT_FALSE(dialog->gameObject().activeSelf()) << "its sequence does not come back";
}

TEST_F(SmallPlotManagersTest, RenameStepsOpenTheDialogInTheirMode) {
  // The rename manager is left out of the player's object and added on one of its own, so that
  // there is just one and the test holds it.
  StartPlot(All & ~Rename);
  auto& rename = engine::GameObject::Create("Rename").AddComponent<game::PlotRenameManager>();
  Step();
  for (bool cat : {false, true}) {
    rename.StartRename(cat ? 1 : 0, 3);
    SettleAnimations();
    ASSERT_TRUE(Up(DialogType::RenameDlg));
    // The local variable hides the fixture's dialog() from its own initializer on, so the call
    // needs this->.
    auto& dialog = static_cast<game::RenameDlg&>(this->dialog(DialogType::RenameDlg));
    EXPECT_EQ(dialog.showType, cat ? game::RenameDlg::CatNameType : game::RenameDlg::CastleNameType);
    // Without this close the second pass would find the dialog already up, and its Up check would
    // prove nothing.
    manager().CloseDialog(DialogType::RenameDlg, false, false);
    SettleAnimations();
  }
}

TEST_F(SmallPlotManagersTest, TheChapterEndOpensTheStageRenovatedDialogAndItsCloseEndsTheStep) {
  StartTasks();
  StartPlot();
  game::Task task = TaskOf({Other([](game::CDOtherConfig& o) { o.isChapterEnd = true; })});
  plot->StartNewPlot(&task);
  SettleAnimations();
  EXPECT_TRUE(Up(DialogType::EntranceRenovatedDlg));
  EXPECT_FALSE(plot->isStepFinished);
  // The report carries -1 instead of a step number and takes effect inside the call, as no frame
  // is stepped before the next check.
  game::StoryRequests::Instance()->FinishOneCondition(-1);
  EXPECT_TRUE(plot->isStepFinished);
}

TEST_F(SmallPlotManagersTest, TheStageRewardReportsTheChapterEndOnce) {
  StartPlot();
  auto* stage = game::PlotFinishStageManager::Instance();
  stage->StartFinishStage(0);
  EXPECT_FALSE(stage->isStepFinished);
  game::ChapterEnd::Instance()->FinishStageStep();
  // The repeated report must be harmless: the step simply stays finished.
  game::ChapterEnd::Instance()->FinishStageStep();
  EXPECT_TRUE(stage->isStepFinished);
}

TEST_F(SmallPlotManagersTest, TheOtherSectionPlaysOnlyItsFirstSwitch) {
  StartPlot();
  game::Task task = TaskOf({Other([](game::CDOtherConfig& o) {
    o.isCatRename = true;
    o.isCastleRename = true;
    o.unlockRoomID = 2;
  })});
  plot->StartNewPlot(&task);
  SettleAnimations();
  // Three switches are set but only one condition is counted, so the cat prompt and the room
  // unlock are not waited for.
  EXPECT_EQ(plot->stepFinishCondition.size(), 1u);
  auto& dialog = static_cast<game::RenameDlg&>(this->dialog(DialogType::RenameDlg));
  EXPECT_EQ(dialog.showType, game::RenameDlg::CastleNameType) << "castle before cat";
}

TEST_F(SmallPlotManagersTest, ARoomUnlockStepEndsAndTheRoomIsRecordedAtTheStoryEnd) {
  StartPlot();
  game::Task task = TaskOf({Other([](game::CDOtherConfig& o) { o.unlockRoomID = 2; })});
  plot->StartNewPlot(&task);
  // Read before any frame has run. The room enters the record when the story ends, so an
  // unfinished story leaves it out.
  EXPECT_TRUE(record().UnlockRoomIDList.empty()) << "recorded only at the end";
  EXPECT_GT(SecondsUntilPlotEnds(5.0f), 0.0f);
  EXPECT_EQ(record().UnlockRoomIDList, std::vector<int32_t>{2});
}

TEST_F(SmallPlotManagersTest, MusicWinsOverTheEffectOfTheSameSection) {
  StartPlot();
  // EffectAction already sets the effect; adding music to the same section creates the conflict,
  // and the effect data then stays empty.
  CDAction both = EffectAction();
  both.audioConfig.isMusicSet = true;
  both.audioConfig.musicName = game::MusicClip::sound_horn;
  game::Task task = TaskOf({both});
  plot->StartNewPlot(&task);
  EXPECT_EQ(game::PlotMusicManager::Instance()->currMusicData.MusicName, "sound_horn");
  EXPECT_TRUE(game::PlotMusicManager::Instance()->currEffectData.EffectName.empty());
}

}  // namespace
