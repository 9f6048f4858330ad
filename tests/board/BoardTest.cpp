// Building a board from its level data: pieces without a ready match, layers, paths, portals,
// belts, cat paths, markers and frame pieces; the reshuffle; the count of running moves.
#include "board/Board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "LevelTestFiles.h"
#include "board/Cell.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "core/MessageDispatcher.h"
#include "core/UpdateManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "level/GameLogic.h"
#include "level/RenderManager.h"
#include "rules/RemoveCheckInfo.h"
#include "rules/RemoveMatchTool.h"
#include "support/BoardFixture.h"

namespace game {
namespace {

using testing_support::AreaOf;
using testing_support::PathOf;
using testing_support::TestBoard;
using testing_support::TestLevel;

bool IsPlain(int code) { return code >= 1 && code <= 7; }

// Free plain pieces that the dry run over the whole grid finds in a match. A covered piece is
// never the one the match rule starts from: a run reaching it from a free piece is found there.
std::vector<std::string> ReadyMatches(Board& board) {
  std::vector<std::string> found;
  for (int row = 0; row < board.MaxRow; ++row) {
    for (int col = 0; col < board.MaxCol; ++col) {
      const Cell* cell = board.CellAt(row, col);
      Element* piece = cell->element();
      if (piece == nullptr || !IsPlain(piece->color) || cell->Blocked()) continue;
      const int type = RemoveMatchTool::RemoveMatchCheck(board, *piece, true)->type;
      if (type != -1) found.push_back(std::to_string(row) + "," + std::to_string(col) + " rates " + std::to_string(type));
    }
  }
  return found;
}

// Children of the object whose names start with the text.
int ChildrenNamed(const engine::GameObject& parent, const std::string& prefix) {
  int n = 0;
  const engine::Transform& t = parent.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    if (t.GetChild(i)->gameObject().name().rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

class BoardTest : public testing_support::BoardFixture {};

class ShippedLevelBuild : public testing_support::BoardFixture,
                          public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelBuild, HoldsNoReadyMatchForAHundredSeeds) {
  const int n = GetParam();
  const std::string text = testing_levels::ReadBytes(testing_levels::ShippedLevelPath(n));
  for (uint32_t seed = 0; seed < 100; ++seed) {
    ASSERT_FALSE(sim.Build(text, "Level_" + std::to_string(n), seed, 0).has_value());
    for (int m = 0; sim.board(m) != nullptr; ++m) {
      const std::vector<std::string> matches = ReadyMatches(*sim.board(m));
      EXPECT_TRUE(matches.empty()) << "seed " << seed << " board " << m << ": " << matches.front();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevelBuild,
                         ::testing::ValuesIn(testing_levels::ShippedLevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace game
