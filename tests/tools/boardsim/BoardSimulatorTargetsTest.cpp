// Levels played through the simulator with real swaps: the counts still to collect go down by
// the target pieces each swap matches, and a level whose last target arrives is won, plays its
// bonus and ends.
#include "tools/boardsim/BoardSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/events/MessageDispatcherType.h"
#include "engine/objects/Runtime.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/RemoveCheckInfo.h"
#include "support/BusRecorder.h"
#include "support/ScopedDataDir.h"

namespace game {
namespace {

std::string ReadLevel(int number) {
  std::ifstream in(std::string(GM_SOURCE_DIR) + "/resources/Levels/Level_" + std::to_string(number) + ".txt");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BoardSimulatorTargets, HintSwapsOnAShippedLevelLowerTheCountsStillToCollect) {
  BoardSimulator sim;
  const std::string level = ReadLevel(1);
  ASSERT_FALSE(level.empty());
  ASSERT_FALSE(sim.Build(level, "Level_1", 7, 0).has_value());
  ASSERT_TRUE(sim.Settle());
  const std::vector<int> start = sim.Report()["targetListByCollect"].get<std::vector<int>>();
  ASSERT_GT(start[0] + start[1], 0) << "the level collects colours 1 and 2";

  int collected = 0;
  for (int move = 0; move < 6; ++move) {
    SCOPED_TRACE(move);
    Board& board = *sim.currentBoard();
    GameLogic& logic = *sim.logic();
    if (logic.isDie(board)) break;
    const RemoveCheckInfo& hint = *logic.tipTarget();
    const Element* dragged = hint.otherList.front().get();
    const Element* partner = hint.owner.get();
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(partner, nullptr);
    int targetPieces = 0;
    for (const auto& piece : *hint.list) {
      const int type = piece ? piece->type() : 0;
      if (type == 1 || type == 2) ++targetPieces;
    }
    const std::vector<int> before = sim.Report()["targetListByCollect"].get<std::vector<int>>();
    const int usedBefore = sim.Report()["movesUsed"].get<int>();
    sim.PlaySwap({dragged->row(), dragged->col(), partner->row(), partner->col()});
    ASSERT_TRUE(sim.Settle());
    const auto report = sim.Report();
    const std::vector<int> after = report["targetListByCollect"].get<std::vector<int>>();
    EXPECT_EQ(report["movesUsed"].get<int>(), usedBefore + 1);
    // Cascades may collect more, never less.
    const int lowered = (before[0] - after[0]) + (before[1] - after[1]);
    EXPECT_GE(lowered, targetPieces);
    for (std::size_t slot = 2; slot < after.size(); ++slot) EXPECT_EQ(after[slot], before[slot]);
    collected += lowered;
  }
  EXPECT_GT(collected, 0);
  const std::vector<int> end = sim.Report()["targetListByCollect"].get<std::vector<int>>();
  EXPECT_EQ(start[0] + start[1] - collected, end[0] + end[1]);
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(GM_SOURCE_DIR) + "/tests/fixtures/levels/" + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int BombsOn(const Board& board) {
  int n = 0;
  for (int row = 0; row < board.MaxRow; ++row) {
    for (int col = 0; col < board.MaxCol; ++col) {
      const Element* piece = board.CellAt(row, col)->element();
      if (piece != nullptr && piece->IsBomb()) ++n;
    }
  }
  return n;
}

// Three pieces of colour 1 to collect, no other colour 1 on the board or in its refills, five
// moves: the swap that lines the three up wins, and the four moves left become bombs.
TEST(BoardSimulatorTargets, TheSwapThatCollectsTheLastTargetWinsPlaysTheBonusAndEndsTheLevel) {
  testing_support::ScopedDataDir data;
  const std::string level = ReadFixture("three_to_collect.txt");
  ASSERT_FALSE(level.empty());
  BoardSimulator sim;
  ASSERT_FALSE(sim.Build(level, "three_to_collect", 3, 0).has_value());
  testing_support::BusRecorder& bus =
      testing_support::BusRecorder::Create({MessageDispatcherType::GameEnd});
  ASSERT_TRUE(sim.Settle());
  GameLogic& logic = *sim.logic();
  ASSERT_EQ(sim.Report()["targetList"][0], 3);

  sim.PlaySwap({1, 2, 0, 2});
  bool flown = false;  // the pieces were collected but had not all arrived
  int mostBombs = 0;
  for (int frame = 0; frame < 60 * 30 && bus.Count(MessageDispatcherType::GameEnd) == 0; ++frame) {
    engine::Runtime::Step(BoardSimulator::kFrameTime);
    if (logic.levelData.targetListByCollect[0] == 0 && logic.levelData.targetList[0] > 0) flown = true;
    mostBombs = std::max(mostBombs, BombsOn(*sim.currentBoard()));
  }
  EXPECT_TRUE(flown) << "counted on removal, shown on arrival";
  EXPECT_EQ(bus.Count(MessageDispatcherType::GameEnd), 1);
  EXPECT_TRUE(logic.isFinish);
  EXPECT_TRUE(logic.isFinishing);
  EXPECT_EQ(logic.levelData.targetList[0], 0);
  EXPECT_EQ(logic.TotleMoveCount(), 5) << "one swap and four moves turned into bombs";
  EXPECT_EQ(mostBombs, 4);
  EXPECT_EQ(BombsOn(*sim.currentBoard()), 0) << "every bonus bomb went off";
  EXPECT_FALSE(logic.BombAutoBomb());
  EXPECT_FALSE(logic.BombToGold);
}

// The clouds a level file lays out are already in its cloud count: building the board leaves
// the count as written, so clearing the board's clouds meets the target.
TEST(BoardSimulatorTargets, CloudsTheLevelLaysOutAreNotCountedTwice) {
  BoardSimulator sim;
  const std::string level = ReadLevel(8);
  ASSERT_FALSE(level.empty());
  const auto written = nlohmann::json::parse(level)["targetList"][11].get<int>();
  ASSERT_GT(written, 0);
  ASSERT_FALSE(sim.Build(level, "Level_8", 1, 0).has_value());
  ASSERT_TRUE(sim.Settle());
  int clouds = 0;
  const Board& board = *sim.currentBoard();
  for (int row = 0; row < board.MaxRow; ++row) {
    for (int col = 0; col < board.MaxCol; ++col) {
      const Cell* cell = board.CellAt(row, col);
      clouds += cell != nullptr && (cell->HaveWhitCloud() || cell->HaveBlackCloud()) ? 1 : 0;
    }
  }
  EXPECT_EQ(clouds, written) << "the level lays out as many clouds as it asks for";
  EXPECT_EQ(sim.logic()->levelData.targetListByCollect[11], written);
  EXPECT_EQ(sim.logic()->levelData.targetList[11], written);
}

}  // namespace
}  // namespace game
