// The level controller's state: target slots, the move count, and the search for a move that
// tells a dead board and reshuffles it.
#include "level/GameLogic/GameLogic.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "engine/objects/GameObject.h"
#include "rules/RemoveCheckInfo.h"
#include "support/BoardFixture.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using testing_support::TestBoard;
using testing_support::TestLevel;

constexpr int N = 99;

class GameLogicState : public testing_support::EngineFixture {
 protected:
  GameLogic& logic = engine::GameObject::Create("GameLogic").AddComponent<GameLogic>();
};

TEST_F(GameLogicState, IsTheInstanceOnceAwake) { EXPECT_EQ(GameLogic::Instance(), &logic); }

TEST_F(GameLogicState, TargetSlotsListTheNonZeroTargetsAfterALeadingZero) {
  logic.levelData.targetList = {7, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0};
  logic.SetLevelInfo();
  EXPECT_EQ(logic.tarIDArray, (std::vector<int32_t>{0, 0, 5}));
  logic.levelData.targetList.assign(14, 0);
  logic.SetLevelInfo();
  EXPECT_EQ(logic.tarIDArray, std::vector<int32_t>{0});
}

TEST_F(GameLogicState, AMoveCountBelowTheLimitMarksThatAMoveWasMade) {
  logic.levelData.move = 2;
  logic.SetTotleMoveCount(2);
  EXPECT_EQ(logic.TotleMoveCount(), 2);
  EXPECT_FALSE(logic.isDestroyAnyThing);
  logic.SetTotleMoveCount(1);
  EXPECT_TRUE(logic.isDestroyAnyThing);
}

TEST_F(GameLogicState, HintSettersKeepTheLastCandidateForTheEffects) {
  Element& piece = engine::GameObject::Create("elem").AddComponent<Element>();
  auto info = std::make_shared<RemoveCheckInfo>(1, std::nullopt, nullptr, &piece);
  logic.SettipTarget(info);
  logic.SetBomb(&piece);
  logic.SettipTarget(nullptr);
  logic.SetBomb(nullptr);
  EXPECT_EQ(logic.tipTarget(), nullptr);
  EXPECT_EQ(logic.Bomb(), nullptr);
  EXPECT_EQ(logic.EffectTipTarget, info);
  EXPECT_EQ(logic.EffectTipBomb.get(), &piece);
}

class GameLogicSearch : public testing_support::BoardFixture {
 protected:
  // A board of empty cells; the pieces are painted afterwards.
  void Empty(int rows, int cols, std::vector<int> weights = {20, 20, 20, 20, 20, 0, 0}) {
    TestBoard b;
    b.rowsTopFirst.assign(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols), N));
    Build(TestLevel({b}, std::move(weights)), 5);
    log.Clear();  // a board without pieces is given up as dead while it is built
  }
  GameLogic& logic() { return *sim.logic(); }
  std::vector<int> Colours() const {
    std::vector<int> out;
    for (int row = 0; row < board->MaxRow; ++row)
      for (int col = 0; col < board->MaxCol; ++col) {
        const Element* e = CellAt(row, col).element();
        out.push_back(e != nullptr ? e->color : 0);
      }
    return out;
  }
};

TEST_F(GameLogicSearch, ABoardWithoutASwapThatMatchesIsDead) {
  Empty(1, 4);
  Paint({{1, 2, 1, 2}});
  EXPECT_TRUE(logic().isDie(*board));
  EXPECT_EQ(logic().Bomb(), nullptr);
}

TEST_F(GameLogicSearch, TheBestSwapBecomesTheCandidateAndTheBoardIsLeftAsItWas) {
  Empty(3, 5);
  // The 2 in the middle can swap into a run of three (left), four (up or down) or a cross (right).
  Paint({{3, 4, 1, 4, 3},
         {1, 1, 2, 1, 5},
         {4, 3, 1, 3, 4}});
  std::vector<Element*> before;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) before.push_back(CellAt(row, col).element());
  EXPECT_FALSE(logic().isDie(*board));
  const auto& best = logic().tipTarget();
  ASSERT_NE(best, nullptr);
  // Swapping it with its right neighbour crosses a row and a column of three.
  EXPECT_EQ(best->type, 13);
  EXPECT_EQ(best->list->size(), 5u);
  ASSERT_EQ(best->otherList.size(), 1u);
  EXPECT_EQ(best->otherList[0].get(), before[1 * 5 + 2]) << "the piece that would be swapped away";
  std::size_t i = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) {
      Element* e = CellAt(row, col).element();
      EXPECT_EQ(e, before[i++]);
      EXPECT_EQ(e->row(), row);
      EXPECT_EQ(e->col(), col);
    }
}

TEST_F(GameLogicSearch, AnyUnblockedBombKeepsTheBoardAliveAndTheHighestIsRemembered) {
  Empty(1, 4);
  Paint({{11, 2, 13, 2}});
  EXPECT_FALSE(logic().isDie(*board));
  ASSERT_NE(logic().Bomb(), nullptr);
  EXPECT_EQ(logic().Bomb()->type(), 13);
}

TEST_F(GameLogicSearch, ABombUnderBrambleDoesNotCount) {
  TestBoard b;
  b.rowsTopFirst = {{10011, N, N}};
  Build(b, 5);
  Paint({{0, 2, 3}});
  EXPECT_TRUE(logic().isDie(*board));
}

TEST_F(GameLogicSearch, APieceUnderACoverIsNeverSwappedIn) {
  TestBoard b;
  b.rowsTopFirst = {{N, N, N, 20001}};
  Build(b, 5);
  // Swapping the 2 with the honey-covered 1 would line up three 1s; uncovered it is a move.
  Paint({{1, 1, 2, 0}});
  EXPECT_TRUE(logic().isDie(*board));
}

TEST_F(GameLogicSearch, ABoardWithAMoveIsNotReshuffled) {
  Empty(1, 4);
  Paint({{1, 1, 2, 1}});
  const std::vector<int> before = Colours();
  EXPECT_FALSE(logic().IsRefeshElementByInit(*board));
  EXPECT_EQ(Colours(), before);
}

TEST_F(GameLogicSearch, ADeadBoardIsReshuffledUntilItHasAMove) {
  Empty(1, 4, {5, 5, 0, 0, 0, 0, 0});
  Paint({{1, 2, 1, 2}});
  EXPECT_TRUE(logic().IsRefeshElementByInit(*board));
  EXPECT_FALSE(logic().isDie(*board));
  EXPECT_FALSE(log.Contains("刷新次数过多"));
}

TEST_F(GameLogicSearch, ABoardThatCannotHaveAMoveIsGivenUpWithAnError) {
  Empty(1, 2);
  Paint({{1, 2}});
  EXPECT_TRUE(logic().IsRefeshElementByInit(*board));
  EXPECT_TRUE(log.Contains("刷新次数过多，场景中无法形成可消除组合！"));
}

}  // namespace
}  // namespace game
