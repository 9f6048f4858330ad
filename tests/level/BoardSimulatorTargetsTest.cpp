// A shipped level played through the simulator with the hint's swap each move: the report's
// counts still to collect go down by the target pieces each swap matches.
#include "level/BoardSimulator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Element.h"
#include "level/GameLogic.h"
#include "rules/RemoveCheckInfo.h"

namespace game {
namespace {

// Loads level 1 from the source tree, settles the board, then plays up to six swaps proposed by
// the game logic itself, comparing the report taken before each swap with the one taken once the
// board has settled again. The drop in slots 0 and 1 must cover the pieces of the proposed match,
// and the drops of the single moves must add up to the drop over the whole run. A level file that
// cannot be opened reads as an empty string, which the test rejects before it builds.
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
    // The hint is dereferenced unchecked just below, so a board without a move has to leave the
    // loop first; a run may stop short of six moves.
    if (logic.isDie(board)) break;
    const RemoveCheckInfo& hint = *logic.tipTarget();
    const Element* dragged = hint.otherList.front().get();
    const Element* partner = hint.owner.get();
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(partner, nullptr);
    // Counted before the swap, while the hint's pieces are still on the board; an empty handle
    // counts as type 0, so it adds nothing.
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

}  // namespace
}  // namespace game
