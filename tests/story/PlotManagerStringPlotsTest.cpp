// The legacy string plots on virtual time: steps split by ';' (empty ones dropped), actions by
// ',', the delays, the one-letter and empty actions, the "L" moves with the camera, the reports
// of the managers a step starts, the skips, the faults that end a plot, and the shipped plot of
// the item tutorial.
#include <gtest/gtest.h>

#include "PlotScene.h"
#include "castle/scene/Camera3DManager.h"
#include "chapter/ChapterFormat.h"
#include "core/text/LanguageConfig.h"
#include "engine/loop/Time.h"
#include "roles/Role.h"
#include "story/PlotCameraManager.h"
#include "story/PlotItemAniManager.h"
#include "story/PlotRoleMoveManager.h"

namespace {

using game::PlotManager;
using game::RoleType;
using namespace testing_support;

// Expected length of the plots whose only wait is a report arriving one frame after the start.
constexpr float kFrame = 1.0f / 60.0f;

game::PlotConfigData PlotRow(const std::string& text, int32_t id) {
  game::PlotConfigData row;
  row.Step = text;
  row.ID = id;
  return row;
}

// A role-move row moving one character (by its letter) with that text.
game::RoleMoveConfigData MoveRow(const std::string& key, char actor, const std::string& move) {
  // The letter 'A' fills the Brena column and any other letter the John column; the other column
  // keeps its default.
  game::RoleMoveConfigData row;
  row.Key = key;
  (actor == 'A' ? row.Brena : row.John) = move;
  return row;
}

// Move and scale get the same length, so neither outlasts the other and the number passed is the
// duration of the whole camera move.
game::CameraConfigData FollowRow(const std::string& key, float seconds) {
  game::CameraConfigData row;
  row.Key = key;
  row.Position = "3";
  row.MoveTime = seconds;
  row.ScaleTime = seconds;
  return row;
}

// Stage text and delay keep their defaults, since the unlock test that uses these rows compares
// only room and item.
game::ItemAniConfigData ItemRow(const std::string& key, int32_t room, int32_t item) {
  game::ItemAniConfigData row;
  row.Key = key;
  row.RoomID = room;
  row.ItemID = item;
  return row;
}

class StringPlots : public PlotScene {
 protected:
  // The player with every manager, a plot of that text under id 9, and no earlier task story
  // whose tutorial checks could follow.
  PlotManager& Player(const std::string& text) {
    // The rows are replaced after the managers have started, so the one row with id 9 is all the
    // player can find. Nothing runs yet: the test adds its own manager rows first and then calls
    // StartPlot(9).
    PlotManager& player = StartPlot();
    player.plotConfig = {PlotRow(text, 9)};
    player.currTaskID = 7;
    return player;
  }
  // Reuses the scene's move manager if there is one and creates it otherwise, so a test can fill
  // its rows either way without ending up with two.
  game::PlotRoleMoveManager& Moves() {
    if (game::PlotRoleMoveManager* moves = game::PlotRoleMoveManager::Instance()) return *moves;
    return engine::GameObject::Create("Moves").AddComponent<game::PlotRoleMoveManager>();
  }
  // Reads through cameraControl, so the tests that call it add the castle camera first.
  bool CameraUnderPlot() const { return cameraControl->camera3D->isUnderPlot; }
};

TEST_F(StringPlots, EmptyPartsBetweenSeparatorsAreNoSteps) {
  // The split gives "D1", "", "D1", " ", "D1" and "", and the part holding only a space is dropped
  // like the empty ones. Three one-second steps remain, and the tolerance is wider than elsewhere
  // because every change of step can cost a frame.
  PlotManager& player = Player("D1;;D1; ;D1;");
  player.StartPlot(9);
  EXPECT_EQ(player.allStep, (std::vector<std::string>{"D1", "D1", "D1"}));
  EXPECT_NEAR(SecondsUntilPlotEnds(), 3.0f, 4 * kFrameTime);
}

// A length of 0 means that the plot is over before StartPlot returns, not merely on the next
// frame.
struct TimingCase {
  const char* name;
  const char* text;
  float seconds;
};

class StringPlotTiming : public StringPlots, public testing::WithParamInterface<TimingCase> {};

TEST_P(StringPlotTiming, APlotEndsWhenItsStepsWorkHasReported) {
  PlotManager& player = Player(GetParam().text);
  player.StartPlot(9);
  const float seconds = GetParam().seconds;
  // A plot that ended inside the start leaves no time to measure, so this case checks the flag and
  // stops.
  if (seconds == 0.0f) {
    EXPECT_TRUE(player.isPlotFinish) << "ended within its start";
    return;
  }
  EXPECT_FALSE(player.isPlotFinish);
  EXPECT_NEAR(SecondsUntilPlotEnds(), seconds, 2.5f * kFrameTime);
}

// Delays of one step run side by side, so "D1.5,D2" takes 2 seconds and not 3.5. In "D5,S" the
// bare letter closes the step, so the five seconds are not waited for, and in "D1,,D5" the reading
// stops at the gap and the second delay is never started. An unknown camera key costs no time,
// which leaves 0.5 for "Cnone;D0.5", while an unknown item key takes a frame.
INSTANTIATE_TEST_SUITE_P(
    Steps, StringPlotTiming,
    testing::Values(TimingCase{"OneDelay", "D1.5", 1.5f}, TimingCase{"TwoDelaysTheLongerOne", "D1.5,D2", 2.0f},
                    TimingCase{"OneLetterEndsItsStepAtOnce", "D5,S", 0.0f},
                    TimingCase{"AnEmptyActionStopsTheReading", "D1,,D5", 1.0f},
                    TimingCase{"UnknownLettersHoldNothing", "Mmusic,Eeffect,Xz", 0.0f},
                    TimingCase{"AnUnknownCameraKeyReportsForItsStep", "Cnone;D0.5", 0.5f},
                    TimingCase{"AnUnknownRoleAnimationReportsForItsStep", "A-1;Az", kFrame},
                    TimingCase{"AnUnknownItemKeyReportsForItsStep", "Inone", kFrame}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST_F(StringPlots, SHoldsItsStepWithoutStartingAnything) {
  // With text after it, S behaves differently from the bare letter in the timing cases: it adds a
  // condition that nothing completes. The delay beside it is over after 0.2 seconds, yet the plot
  // is still open after a full second, and only the skip gets past the step.
  PlotManager& player = Player("Sblack,D0.2");
  player.StartPlot(9);
  EXPECT_EQ(player.stepFinishCondition.size(), 2u);
  StepSeconds(1.0f);
  EXPECT_FALSE(player.isPlotFinish);
  player.SkipOneStep();
  Step();
  EXPECT_TRUE(player.isPlotFinish);
}

TEST_F(StringPlots, AnLWithNeitherATeleportNorAWalkAddsTwoConditionsAndStartsNothing) {
  AddCastleCamera("Main Camera");
  PlotManager& player = Player("LBmove");
  game::PlotRoleMoveManager& moves = Moves();
  // The move text starts with R, neither the F of the teleport test nor the W of the walk test.
  // Both managers know the key "move", so their empty current rows show that neither was started,
  // not that a lookup failed.
  moves.roleMoveConfig = {MoveRow("move", 'B', "R(1,0,1)(0,0,0,1)")};
  game::PlotCameraManager& camera = *game::PlotCameraManager::Instance();
  camera.cameraConfig = {FollowRow("move", 1.0f)};
  player.StartPlot(9);
  EXPECT_EQ(player.stepFinishCondition, (std::vector<bool>{false, false}));
  EXPECT_FALSE(moves.currRoleMoveData.has_value());
  EXPECT_FALSE(camera.currCameraData.has_value());
}

TEST_F(StringPlots, AnLTeleportMovesTheActorFirstThenTheCameraFollows) {
  AddCastleCamera("Main Camera");
  StartRoles();
  // The text reads as the action L, the actor letter A and the key "move", which picks the row in
  // both the role-move and the camera table.
  PlotManager& player = Player("LAmove");
  game::PlotRoleMoveManager& moves = Moves();
  moves.roleMoveConfig = {MoveRow("move", 'A', "F(1.5,0,-2)(0,0,0,1)")};
  game::PlotCameraManager& camera = *game::PlotCameraManager::Instance();
  camera.cameraConfig = {FollowRow("move", 0.5f)};
  player.StartPlot(9);
  // No frame has passed since StartPlot, so the position read here is set by the start itself. The
  // camera needs it that early, because it locks to the actor and would otherwise head for the old
  // place.
  const engine::Vector3 at = roles->GetRole(RoleType::Brena)->transform().position();
  EXPECT_FLOAT_EQ(at.x, 1.5f) << "teleported within the start";
  EXPECT_FLOAT_EQ(at.z, -2.0f);
  EXPECT_TRUE(camera.isLockToRole);
  EXPECT_EQ(camera.lockActor, "A");
  EXPECT_EQ(camera.plotStep, 1) << "the camera reports for the string step";
  EXPECT_GT(SecondsUntilPlotEnds(5.0f), 0.0f) << "the move and the camera both report";
}

TEST_F(StringPlots, AnLWalkStartsTheCameraAndTheWalkWaitsForIt) {
  AddCastleCamera("Main Camera");
  StartRoles();
  PlotManager& player = Player("LAmove");
  game::PlotRoleMoveManager& moves = Moves();
  moves.roleMoveConfig = {MoveRow("move", 'A', "W(0.5,0,0.5)(0,0,0,1)")};
  game::PlotCameraManager& camera = *game::PlotCameraManager::Instance();
  camera.cameraConfig = {FollowRow("move", 0.5f)};
  player.StartPlot(9);
  game::Role& heroine = *roles->GetRole(RoleType::Brena);
  // The order is the reverse of the teleport's: the camera has its row at once, while the walk is
  // held by the lock on the move manager.
  EXPECT_TRUE(camera.currCameraData.has_value());
  EXPECT_TRUE(moves.isLockToRole);
  EXPECT_NE(heroine.status, game::ArriveStatus::arriving) << "the walk waits for the camera";
  // A half-second move needs about 30 frames at 60 per second, so 300 is only an upper bound that
  // stops a hang. The two frames after it let the move manager notice the camera's finish and set
  // the actor walking.
  ASSERT_TRUE(StepUntil([&] { return camera.isStepFinished; }, 300));
  Step(2);
  EXPECT_EQ(heroine.status, game::ArriveStatus::arriving);
  EXPECT_GT(SecondsUntilPlotEnds(10.0f), 0.0f) << "the walk's arrival reports";
}

TEST_F(StringPlots, TheEndTellsTheTaskModelAndReleasesTheCastleWithoutAScrollPaid) {
  AddCastleCamera("Main Camera");
  // With tasks 0 and 1 recorded as finished, task 2 comes first in the list, which the assertions
  // below confirm. Its condition count of 2 has to match the two entries written into PlotID.
  record().finishTaskString = "0;1;";
  StartTasks();
  StartRoles();
  PlotManager& player = Player("D0.5");
  ASSERT_FALSE(tasks->showTaskList.empty());
  game::TaskConfigData& row = tasks->showTaskList.front();
  ASSERT_EQ(row.ID, 2);
  ASSERT_EQ(row.FinishConditionNum, 2);
  // Its last sub-step is played by plot 9.
  row.PlotID = "4.x,9.x";
  // The list's entry is edited before it becomes the current task, so both name plot 9 as the last
  // sub-step.
  tasks->currDoTask = row;
  // Taken before the start because a string plot must leave the amount unchanged, whereas the end
  // of a task story pays the task's cost.
  const int32_t scrolls = record().scrollNum;
  player.StartPlot(9);
  EXPECT_TRUE(CameraUnderPlot());
  EXPECT_EQ(roles->GetRole(RoleType::Brena)->roleStatus, game::RoleStatus::PlotControl);
  ASSERT_GT(SecondsUntilPlotEnds(), 0.0f);
  EXPECT_FALSE(tasks->currDoTask.has_value()) << "the task model was told";
  EXPECT_EQ(record().finishTaskString, "0;1;2;") << "plot 9 ended the task's last sub-step";
  EXPECT_EQ(record().scrollNum, scrolls);
  EXPECT_FALSE(CameraUnderPlot());
  EXPECT_NE(roles->GetRole(RoleType::Brena)->roleStatus, game::RoleStatus::PlotControl);
  EXPECT_TRUE(log.Contains("string plot 9 ended"));
}

// The list is complete right after the start, although "Igate2" stands in the third step and no
// frame has run. So the keys are collected from the whole text up front, and "Inone", which has no
// row, adds no entry.
TEST_F(StringPlots, ThePlotsItemKeysNameTheItemsToUnlock) {
  PlotManager& player = Player("Igate,D0.1;Inone;Igate2");
  game::PlotItemAniManager& items = *game::PlotItemAniManager::Instance();
  items.itemAniConfig = {ItemRow("gate", 1, 2), ItemRow("gate2", 0, 3)};
  player.StartPlot(9);
  EXPECT_EQ(player.unlockItemID, (std::vector<game::ItemIndex>{{1, 2}, {0, 3}}));
}

TEST_F(StringPlots, AnIdWithoutARowPlaysThePreviousPlotAgain) {
  PlotManager& player = Player("D0.5");
  player.StartPlot(9);
  ASSERT_GT(SecondsUntilPlotEnds(), 0.0f);
  // No row has id 42, so the player keeps the row of plot 9 but takes over the new id. That works
  // only because a plot was played before; the first fault case shows the same id with nothing to
  // fall back on.
  player.StartPlot(42);
  EXPECT_EQ(player.currPlotID, 42);
  EXPECT_EQ(player.allStep, (std::vector<std::string>{"D0.5"}));
  EXPECT_NEAR(SecondsUntilPlotEnds(), 0.5f, 2.5f * kFrameTime);
}

// The logged text is only a part of the expected error line, and the plot id is the one passed to
// StartPlot, while the only row has id 9.
struct FaultCase {
  const char* name;
  const char* text;
  int32_t plot;
  const char* logged;
};

class StringPlotFaults : public StringPlots, public testing::WithParamInterface<FaultCase> {};

TEST_P(StringPlotFaults, LogOneLineAndEndThePlotWithTheCastleReleased) {
  AddCastleCamera("Main Camera");
  record().LastFinishTaskStage = 1;
  StartTasks();
  StartRoles();
  PlotManager& player = Player(GetParam().text);
  // An empty task is enough here: a normal end clears the current task, so finding it still set
  // proves that the fault path did not tell the task model.
  tasks->currDoTask = game::TaskConfigData{};
  player.StartPlot(GetParam().plot);
  // The 60 frames leave room for the case whose fault lies in the second step and is met only
  // after the first step's 0.1 seconds.
  EXPECT_TRUE(StepUntil([&] { return player.isPlotFinish; }, 60));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(log.Contains(GetParam().logged));
  EXPECT_FALSE(CameraUnderPlot());
  EXPECT_NE(roles->GetRole(RoleType::Brena)->roleStatus, game::RoleStatus::PlotControl);
  EXPECT_TRUE(tasks->currDoTask.has_value()) << "nothing was recorded";
  // In "D1,Dsoon" the first delay is already running when the second turns out to be bad. Three
  // seconds outlast it, so a late report that still triggered the normal end would show in the
  // log.
  StepSeconds(3.0f);
  EXPECT_FALSE(log.Contains("string plot 9 ended")) << "the delay before the fault reports nothing";
}

// The first case asks for an id without a row before any plot has played. In the last one "1x" is
// refused as a whole; reading just its leading digit would hide the mistake.
INSTANTIATE_TEST_SUITE_P(
    Plots, StringPlotFaults,
    testing::Values(FaultCase{"NoRowEverChosen", "D1", 42, "no string plot 42"},
                    FaultCase{"ADelayThatIsNoNumber", "D1,Dsoon", 9, "\"soon\", which is not a number"},
                    FaultCase{"ADelayThatIsNoNumberInALaterStep", "D0.1;D1,D1x", 9, "\"1x\""}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(StringPlots, SkippingOneStepGoesOnWithTheNextAndItsLateDelayReportsNothing) {
  PlotManager& player = Player("D5,D5;D1");
  player.StartPlot(9);
  // The skip comes at one second and the next step adds one more, so the plot ends near second 2,
  // while the skipped delays would have run until second 5.
  StepSeconds(1.0f);
  player.SkipOneStep();
  Step();
  EXPECT_EQ(player.currStep, 2);
  EXPECT_NEAR(SecondsUntilPlotEnds(), 1.0f, 2.5f * kFrameTime);
}

TEST_F(StringPlots, SkippingThePlotEndsItAsIfPlayedThrough) {
  PlotManager& player = Player("D5;D5");
  player.StartPlot(9);
  StepSeconds(1.0f);
  // Unlike SkipOneStep, this ends the whole plot within the call, with the same log line as a plot
  // that ran out. The ten seconds afterwards outlast both delays, so a leftover one would have had
  // time to start a step.
  player.SkipStep();
  EXPECT_TRUE(player.isPlotFinish);
  EXPECT_TRUE(log.Contains("string plot 9 ended"));
  StepSeconds(10.0f);
  EXPECT_EQ(player.currStep, 0) << "no later step starts";
}

TEST_F(StringPlots, SkipsOutsideAStringPlotChangeNothing) {
  PlotManager& player = Player("D1");
  // Row 9 is loaded but was never started, so both skips meet a player that is already finished.
  // They must not run the end of a plot that did not play.
  player.SkipStep();
  player.SkipOneStep();
  EXPECT_FALSE(log.Contains("string plot 9 ended"));
  EXPECT_TRUE(player.isPlotFinish);
}

TEST_F(StringPlots, LoadPlotGivesTheFirstRowOfAnId) {
  PlotManager& player = Player("D1");
  // A second row with the same id checks that the search stops at the first match. LoadPlot also
  // makes the id current, and an id without a row gives a null pointer that callers have to test
  // for.
  player.plotConfig.push_back(PlotRow("D2", 9));
  const game::PlotConfigData* row = player.LoadPlot(9);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Step, "D1");
  EXPECT_EQ(player.currPlotID, 9);
  EXPECT_EQ(player.LoadPlot(3), nullptr);
}

// Tutorial 3 points at room 2's third item; plot 5 is the item-change story that leads to it.
TEST_F(StringPlots, TheShippedItemChangePlotNamesTheItemTheItemTutorialPointsAt) {
  // Uses StartPlot directly, since Player would replace the shipped rows that this test is about.
  PlotManager& player = StartPlot();
  const std::optional<game::ItemIndex> item = player.GetPlotUnlockItemInfo(5);
  ASSERT_TRUE(item.has_value());
  // Both indexes count from zero, so room 2's third item is room 1, item 2.
  EXPECT_EQ(*item, (game::ItemIndex{1, 2}));
  // The same row names the item chooser's three looks of that item.
  const std::vector<std::string> names =
      game::ChapterFormat::Split(game::PlotItemAniManager::Instance()->GetItemNameWithID(1, 2), ';');
  ASSERT_EQ(names.size(), 3u);
  // The names are language keys rather than display text, so each of the three has to exist in the
  // language table.
  for (const std::string& key : names) EXPECT_TRUE(game::LanguageConfig::IsContainKey(key)) << key;
}

}  // namespace
