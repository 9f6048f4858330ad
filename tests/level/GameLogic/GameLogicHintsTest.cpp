// The hint after a rest, its stop on the player's move, and the colour weights raised after
// repeated failures of a level.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/events/MessageHandler.h"
#include "level/GameLogic/GameLogic.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

using testing_support::TestBoard;
using testing_support::TestLevel;

// One sixty-fourth of a second is a power of two, so adding it up frame after frame brings no
// rounding error and frame counts can be checked exactly.
constexpr float kDt = 1.0f / 64.0f;
// Rounds down: 3.8 s is 243.2 frames and gives 243. A wait made with this never runs longer than
// the seconds asked for.
int Frames(float seconds) { return static_cast<int>(seconds / kDt); }

// The tests of this fixture call Open first, since logic() dereferences what the simulation holds.
// The weight tests further down derive from it just to reuse that small board.
class GameLogicHints : public testing_support::BoardFixture {
 protected:
  GameLogic& logic() { return *sim.logic(); }
  // A 3 by 3 board whose only move lines up three 1s in the middle row.
  void Open() {
    TestBoard b;
    // Swapping the 5 at the end of the middle row with the 1 below it gives 1, 1, 1.
    b.rowsTopFirst = {{2, 3, 4}, {1, 1, 5}, {3, 4, 1}};
    Build(TestLevel({b}), 3);
    // With 20 moves to spend, the single move counted in a test below stays far from the end of
    // the level.
    logic().levelData.move = 20;
    logic().stepsMoves = true;
  }
  // Whether any cell of the board is pulsing its hint.
  bool Hinting() const {
    // A cell with a non-null seq counts as pulsing, and the first one found settles the answer.
    for (int r = 0; r < board->MaxRow; ++r)
      for (int c = 0; c < board->MaxCol; ++c)
        if (CellAt(r, c).seq != nullptr) return true;
    return false;
  }
};

TEST_F(GameLogicHints, AHintShowsAboutFourSecondsAfterTheBoardCameToRest) {
  Open();
  logic().isTipEnable = true;
  // 243 frames are 3.797 s, still without a hint. The 38 frames that follow bring the total to
  // 281, or 4.39 s, so the hint must start between the two.
  Step(Frames(3.8f), kDt);
  EXPECT_FALSE(Hinting());
  Step(Frames(0.6f), kDt);
  EXPECT_TRUE(Hinting());
}

TEST_F(GameLogicHints, AMoveWhileTheHintWaitsStopsItAndNothingShows) {
  Open();
  logic().isTipEnable = true;
  Step(Frames(3.0f), kDt);
  // This has to hold first, or the null check after the move would pass without anything having
  // been stopped.
  ASSERT_NE(logic().coroutin, nullptr) << "the hint routine waits";
  logic().SetTotleMoveCount(1);
  EXPECT_EQ(logic().coroutin, nullptr);
  // Together with the first three seconds this makes five, well past the time a hint needs. An
  // empty board here means the routine was cancelled, not that it is still waiting.
  Step(Frames(2.0f), kDt);
  EXPECT_FALSE(Hinting());
}

TEST_F(GameLogicHints, StopTipTakesTheShownHintOffTheBoard) {
  Open();
  logic().isTipEnable = true;
  Step(Frames(4.5f), kDt);
  ASSERT_TRUE(Hinting());
  // Called directly with a message type and an empty argument, in the form of a bus handler, so no
  // swap has to take place on the board.
  logic().StopTip(MessageDispatcherType::SwitchElement, {});
  Step(2, kDt);
  EXPECT_FALSE(Hinting());
}

TEST_F(GameLogicHints, AHintTakenOffByTurningInputOnComesBackAfterAFullRest) {
  Open();
  // This routes the PlayerCanPlay message sent below to the controller's input switch, which is
  // what takes the hint off.
  MessageDispatcher::Instance().RegisterMessageHandler(
      MessageDispatcherType::PlayerCanPlay, MessageHandler(&logic(), &GameLogic::EnableOrDeEnablePlayerControll));
  // As at a level's start: the hint fired while the target notice was up.
  Step(Frames(4.5f), kDt);
  ASSERT_TRUE(Hinting());
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
  Step(2, kDt);
  EXPECT_FALSE(Hinting());
  // The rest is measured anew from the message: 2 + 236 frames are 3.72 s and show nothing, and 38
  // more reach 4.31 s. A clock that kept running from before would have shown the hint at once.
  Step(Frames(3.7f), kDt);
  EXPECT_FALSE(Hinting());
  Step(Frames(0.6f), kDt);
  EXPECT_TRUE(Hinting());
}

// `challenge` is the attempt number handed to AdjustHard, and `adjusted` tells whether the weights
// should rise for that level, hardness and attempt.
struct AdjustCase {
  int level;
  int hard;
  int challenge;
  bool adjusted;
};

class GameLogicAdjustHard : public GameLogicHints, public ::testing::WithParamInterface<AdjustCase> {};

TEST_P(GameLogicAdjustHard, OnlyTheAttemptsOfTheBandRaiseTheWeights) {
  const AdjustCase c = GetParam();
  Open();
  const std::vector<int32_t> start{20, 20, 20, 20, 20, 0, 0};
  // The test fills only the global list, yet checks the controller's own list afterwards, so
  // AdjustHard has to start from the global one.
  GlobalVariables::probabilityList = start;
  logic().levelData.level = c.level;
  logic().levelData.hard = c.hard;
  // The level asks for colour 1 only: it rises and one colour not asked for tops up to two.
  logic().levelData.targetListByCollect.assign(14, 0);
  // Slots are counted from zero and colours from one, so slot 0 asks for colour 1.
  logic().levelData.targetListByCollect[0] = 10;
  logic().AdjustHard(c.challenge);
  const std::vector<int32_t>& now = logic().probabilityList;
  // The starting weights sum to 100. An adjusted attempt adds 1 for the colour asked for and 1 for
  // the top-up, hence 2. The sum is used because the test does not fix which colour gets the
  // top-up.
  const int added = std::accumulate(now.begin(), now.end(), 0) - 100;
  EXPECT_EQ(added, c.adjusted ? 2 : 0);
  EXPECT_EQ(now[0], c.adjusted ? 21 : 20);
  EXPECT_EQ(*GlobalVariables::probabilityList, now) << "the next attempt starts from these";
  EXPECT_EQ(now[5], 0) << "a colour the level never spawns stays out";
  // The list is global and outlives the test, so a leftover would become the starting weights of
  // the next one.
  GlobalVariables::probabilityList.reset();
}

// Both edges of the first band are covered: attempts 1 to 4 of level 15 are adjusted, 0 and 5 are
// not. The other two pairs check one attempt inside and one outside for levels 30 and 50.
INSTANTIATE_TEST_SUITE_P(Bands, GameLogicAdjustHard,
                         ::testing::Values(AdjustCase{15, 0, 0, false}, AdjustCase{15, 0, 1, true},
                                           AdjustCase{15, 0, 2, true}, AdjustCase{15, 0, 3, true},
                                           AdjustCase{15, 0, 4, true}, AdjustCase{15, 0, 5, false},
                                           AdjustCase{30, 1, 4, true}, AdjustCase{30, 1, 3, false},
                                           AdjustCase{50, 2, 12, true}, AdjustCase{50, 2, 8, false}));

TEST_F(GameLogicHints, ALevelAskingForThreeColoursRaisesOnlyThose) {
  Open();
  GlobalVariables::probabilityList = std::vector<int32_t>{20, 20, 20, 20, 20, 0, 0};
  logic().levelData.level = 15;
  logic().levelData.hard = 0;
  logic().levelData.targetListByCollect.assign(14, 0);
  for (int i : {0, 2, 4}) logic().levelData.targetListByCollect[static_cast<std::size_t>(i)] = 5;
  logic().AdjustHard(1);
  // Three colours asked for already exceed the two that the top-up aims at, so slots 0, 2 and 4
  // gain 1 each and the sum becomes 103.
  EXPECT_EQ(logic().probabilityList, (std::vector<int32_t>{21, 20, 21, 20, 21, 0, 0}));
  GlobalVariables::probabilityList.reset();
}

TEST_F(GameLogicHints, WithNoColourToTopUpOnlyTheAskedColoursRise) {
  Open();
  // Only colour 1 has a weight above zero. The top-up has no candidate, since a colour at zero
  // must stay at zero, and the total rises by 1 instead of 2.
  GlobalVariables::probabilityList = std::vector<int32_t>{20, 0, 0, 0, 0, 0, 0};
  logic().levelData.level = 15;
  logic().levelData.hard = 0;
  logic().levelData.targetListByCollect.assign(14, 0);
  logic().levelData.targetListByCollect[0] = 10;
  logic().AdjustHard(2);
  EXPECT_EQ(logic().probabilityList, (std::vector<int32_t>{21, 0, 0, 0, 0, 0, 0}));
  GlobalVariables::probabilityList.reset();
}

// Through the opening of the game scene: levels above 100 are never adjusted.
class GameLogicAdjustOpening : public testing_support::GameSceneFixture,
                               public ::testing::WithParamInterface<int> {};

TEST_P(GameLogicAdjustOpening, LevelsUpToAHundredAreAdjustedAndHigherOnesNever) {
  const int level = GetParam();
  TestBoard b;
  b.rowsTopFirst = {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 1}};
  LevelData data = TestLevel({b});
  data.hard = 0;
  data.targetList.assign(14, 0);
  data.targetList[0] = 10;
  data.targetListByCollect = data.targetList;
  UseLevel(data, level);
  // With no list kept from an earlier attempt, the opening takes the weights of the level itself.
  GlobalVariables::probabilityList.reset();
  // The opening adds one: this attempt plays with 3, in the band of levels above 40.
  GlobalVariables::ChallenageNum = 2;
  OpenGameScene();
  Step(2, kDt);
  ASSERT_TRUE(GlobalVariables::probabilityList.has_value());
  const int sum = std::accumulate(GlobalVariables::probabilityList->begin(), GlobalVariables::probabilityList->end(), 0);
  // Level 100 gains 1 for colour 1 and 1 for the top-up, giving 102, while level 101 keeps its
  // 100.
  EXPECT_EQ(sum, level <= 100 ? 102 : 100);
  GlobalVariables::probabilityList.reset();
  // The counter is global as well. As the opening adds one, the next level opened from here counts
  // as attempt 0.
  GlobalVariables::ChallenageNum = -1;
}

// The two values sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Levels, GameLogicAdjustOpening, ::testing::Values(100, 101));

}  // namespace
}  // namespace game
