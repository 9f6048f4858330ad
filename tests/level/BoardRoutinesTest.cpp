// The removal routines: a list walked cell by cell with its waits, and a group made into a bomb.
#include "level/BoardRoutines.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/RemoveElementListToBombMessage.h"
#include "core/app/UpdateManager.h"
#include "engine/loop/Time.h"
#include "rules/DropAndMoveTool.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/PieceBoard.h"
#include "support/ScopedTuning.h"

namespace game {
namespace {

using testing_support::PieceBoard;

class BoardRoutinesTest : public testing_support::EngineFixture {
 protected:
  static constexpr float kDt = 0.125f;

  BoardRoutinesTest() {
    tuning->DropdelayTime = 0.05f;
    tuning->CreateBombSpeed = 0.5f;
  }

  ElementRemoveInfo Entry(int row, int col, int ChangeToBomb = -1, float delay = 0.2f) {
    return ElementRemoveInfo(&b.cell(row, col), false, true, false, delay, std::nullopt,
                             ChangeToBomb);
  }

  void Start(RemoveElementListMessage message) {
    b.loop->StartCoroutine(BoardRoutines::DealElment(*b.loop, std::move(message)));
  }

  // Steps until every watched piece has been hit, noting the game time of each hit. A hit piece
  // is destroyed a little later; the pointers serve only as keys.
  std::map<Element*, float> RunUntilRemoved(const std::vector<Element*>& pieces,
                                            int maxFrames = 80) {
    std::vector<engine::Handle<Element>> watched(pieces.begin(), pieces.end());
    std::map<Element*, float> at;
    const float start = engine::Time::time();
    for (int i = 0; i < maxFrames && at.size() < pieces.size(); ++i) {
      Step(1, kDt);
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Element* p = watched[k].get();
        if (p != nullptr && p->removed && !at.count(pieces[k])) {
          at[pieces[k]] = engine::Time::time() - start;
        }
      }
    }
    return at;
  }

  PieceBoard b{4, 6};
  testing_support::ScopedTuning tuning;
};

TEST_F(BoardRoutinesTest, ListIsWalkedInOrderWithItsStartDelayAndGaps) {
  struct Case {
    const char* name;
    float startDelay;
    float gap;
  };
  const Case cases[] = {
      {"no waits: one frame after the start, all together", 0.0f, 0.0f},
      {"start delay and gaps", 0.5f, 0.3f},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Element*> pieces;
    std::vector<ElementRemoveInfo> list;
    for (int col = 0; col < 4; ++col) {
      pieces.push_back(b.Place(1 + col, row, col));
      list.push_back(Entry(row, col));
    }
    Start(RemoveElementListMessage(std::move(list), c.gap, b.board, c.startDelay, nullptr, -1));
    for (Element* p : pieces) EXPECT_TRUE(p->moving());  // held busy from the start
    EXPECT_EQ(b.board->movingCount(), 4);
    const auto at = RunUntilRemoved(pieces);
    ASSERT_EQ(at.size(), pieces.size());
    EXPECT_GT(at.at(pieces[0]), c.startDelay);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      if (c.gap == 0.0f) {
        EXPECT_EQ(at.at(pieces[i]), at.at(pieces[0]));
      } else {
        EXPECT_GT(at.at(pieces[i]) - at.at(pieces[i - 1]), c.gap) << i;
      }
    }
    ++row;
  }
}

TEST_F(BoardRoutinesTest, RepeatedCellsGoOnceAndTakenOrBombBoundPiecesAreLeftOut) {
  Element* plain = b.Place(2, 0, 0);
  Element* taken = b.Place(3, 0, 1);
  taken->SetMoving(true);
  taken->removed = true;  // another removal has it
  Element* becoming = b.Place(4, 0, 2);
  becoming->isReadyToBomb = true;
  Element* last = b.Place(5, 0, 3);
  std::vector<ElementRemoveInfo> list{Entry(0, 0), Entry(0, 1), Entry(0, 2), Entry(0, 0),
                                      Entry(0, 3)};
  Start(RemoveElementListMessage(std::move(list), 0.0f, b.board, 0.0f, nullptr, -1));
  EXPECT_FALSE(taken->moving());  // let go at once
  EXPECT_FALSE(becoming->moving());
  EXPECT_EQ(b.board->movingCount(), 2);
  const auto at = RunUntilRemoved({plain, last});
  EXPECT_EQ(at.size(), 2u);
  EXPECT_FALSE(becoming->removed);
  EXPECT_EQ(b.board->movingCount(), 0);
  // The repeat did not hit the cell a second time after its piece went.
  Step(10, kDt);
  EXPECT_EQ(b.logic->RemoveNum, 2);
}

// The list is made when the blast goes off and walked cell by cell: a piece that falls into one
// of its cells meanwhile is hit where it was going. Its flight ends there, so no landing comes
// after it is gone ("Element is Null" once, with a jewel collected in the air on level 7).
TEST_F(BoardRoutinesTest, APieceFallingIntoAListedCellIsHitWhereItWasGoingAndItsFlightEnds) {
  testing_support::LogCapture log;
  Element* first = b.Place(1, 0, 0);
  Element* listed = b.Place(2, 0, 1);
  std::vector<ElementRemoveInfo> list{Entry(0, 0), Entry(0, 1)};
  Start(RemoveElementListMessage(std::move(list), 0.5f, b.board, 0.0f, nullptr, -1));
  ASSERT_EQ(RunUntilRemoved({first}).size(), 1u);
  // Before the second cell's turn its piece has gone (another blast took it) and one falls in
  // from the cell above, as a drop moves it.
  listed->SetMoving(false);
  b.cell(0, 1).Setelement(nullptr);
  engine::Object::DestroyImmediate(&listed->gameObject());
  Element* falling = b.Place(3, 1, 1);
  DropAndMoveTool::MoveOneElement(*b.board, b.cell(1, 1), b.cell(0, 1), nullptr, true);
  ASSERT_TRUE(falling->isMoveToTargetCell);
  EXPECT_EQ(RunUntilRemoved({falling}).size(), 1u);
  EXPECT_FALSE(falling->isMoveToTargetCell);
  Step(20, kDt);
  EXPECT_EQ(b.board->movingCount(), 0);
  EXPECT_FALSE(log.Contains("Element is Null"));
}

TEST_F(BoardRoutinesTest, TargetPiecesCountAsTheyGoAndTheActionRunsASecondAfterTheLast) {
  b.SetTargets({0, 5});
  std::vector<Element*> pieces{b.Place(2, 1, 0), b.Place(1, 1, 1), b.Place(2, 1, 2),
                               b.Place(2, 1, 3)};
  std::vector<ElementRemoveInfo> list{Entry(1, 0), Entry(1, 1), Entry(1, 2), Entry(1, 3)};
  float actionAt = -1.0f;
  const float start = engine::Time::time();
  Start(RemoveElementListMessage(std::move(list), 0.25f, b.board, 0.0f,
                                 [&] { actionAt = engine::Time::time() - start; }, -1));
  const auto at = RunUntilRemoved(pieces);
  ASSERT_EQ(at.size(), 4u);
  EXPECT_EQ(b.logic->levelData.targetListByCollect[1], 2);  // three of colour 2, once each
  StepUntil([&] { return actionAt >= 0.0f; }, 40, kDt);
  // The gap after the last cell, then the second.
  EXPECT_GT(actionAt - at.at(pieces[3]), 1.25f);
  EXPECT_LT(actionAt - at.at(pieces[3]), 1.25f + 4 * kDt);
  // The pieces themselves went without being counted a second time.
  EXPECT_EQ(b.logic->levelData.targetListByCollect[1], 2);
}

TEST_F(BoardRoutinesTest, AGroupFliesIntoItsBombCellWhichBecomesTheBombAndCountsItsPieces) {
  b.SetTargets({0, 10});
  Element* p = b.Place(2, 2, 2);
  p->isReadyToBomb = true;
  std::vector<Element*> others{b.Place(2, 2, 1), b.Place(2, 2, 3), b.Place(2, 2, 4)};
  const std::vector<engine::Handle<Element>> flown(others.begin(), others.end());
  std::vector<ElementRemoveInfo> list{Entry(2, 2, 11, 0.1f), Entry(2, 1), Entry(2, 3),
                                      Entry(2, 4)};
  const float start = engine::Time::time();
  b.loop->StartCoroutine(BoardRoutines::DealElmentToCreateBomb(
      *b.loop, RemoveElementListToBombMessage(std::move(list), 0.0f, b.board, 2, 4)));
  for (Element* o : others) EXPECT_TRUE(o->removed);  // at once, gone after the flight
  EXPECT_TRUE(p->moving());
  EXPECT_EQ(p->type(), 2);

  ASSERT_TRUE(StepUntil([&] { return p->type() == 11; }, 40, kDt));
  const float madeAt = engine::Time::time() - start;
  EXPECT_GT(madeAt, 0.5f - 0.03f);
  EXPECT_LT(madeAt, 0.5f + 3 * kDt);
  EXPECT_EQ(p->color, -1);
  EXPECT_FALSE(p->moving());
  EXPECT_FALSE(p->isReadyToBomb);
  EXPECT_FALSE(p->removed);
  EXPECT_EQ(b.cell(2, 2).element(), p);

  // Four flights leave the bomb 0.08 s apart; the group's own pieces were not counted again.
  EXPECT_GT(b.logic->levelData.targetListByCollect[1], 6);
  Step(10, kDt);
  EXPECT_EQ(b.logic->levelData.targetListByCollect[1], 6);
  // The group's pieces are gone (their cells may have taken new pieces since).
  for (const engine::Handle<Element>& gone : flown) EXPECT_FALSE(gone);
  EXPECT_TRUE(StepUntil([&] { return b.board->movingCount() == 0; }, 120, kDt));
}

TEST_F(BoardRoutinesTest, AGroupWithoutItsBombCellIsLoggedAndMakesNoBomb) {
  Element* a = b.Place(3, 0, 0);
  Element* c = b.Place(3, 0, 1);
  std::vector<ElementRemoveInfo> list{Entry(0, 0), Entry(0, 1)};
  b.loop->StartCoroutine(BoardRoutines::DealElmentToCreateBomb(
      *b.loop, RemoveElementListToBombMessage(std::move(list), 0.0f, b.board, 3, 2)));
  EXPECT_TRUE(log.Contains("without the cell of its bomb"));
  EXPECT_TRUE(a->removed);
  EXPECT_TRUE(c->removed);
  Step(10, kDt);
  EXPECT_EQ(b.board->movingCount(), 0);
}

}  // namespace
}  // namespace game
