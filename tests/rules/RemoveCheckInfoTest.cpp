// A candidate move's hint (the pulses and the owner's nudge, stopped by killing the cells'
// sequences) and its auto-play (the owner's swap or the bomb's double tap).
#include "rules/RemoveCheckInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "board/Direction.h"
#include "board/messages/ProcessDoubleClick.h"
#include "board/messages/SwitchMessage.h"
#include "core/events/LogicMessageEvent.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "rules/RunningLevel.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"

namespace game {
namespace {

using testing_support::PieceBoard;

// Serves as both type and colour for the matching pieces; the partner gets 2 for both, so it
// cannot join their group.
constexpr int kRed = 5;
constexpr int kAreaBomb = 13;

// Builds a RemoveCheckInfo by hand on a small board and watches its two outlets: the sequences
// Tip() leaves in the cells and the messages AutoMatch() puts in the logic queue.
class RemoveCheckInfoTest : public testing_support::EngineFixture {
 protected:
  RemoveCheckInfoTest() {
    b.logic->currentBoard = b.board;
    // Leaves moves to spend, because AutoMatch() posts nothing once move equals TotleMoveCount().
    b.logic->levelData.move = 20;
    Step();
  }

  // Owner at (1, 0) matching (1, 1) and (1, 2) once swapped with its partner at `partnerAt`.
  RemoveCheckInfo Candidate(int partnerRow, int partnerCol, int ownerType = kRed) {
    // A bomb gets colour -1, so with kAreaBomb the list holds one bomb followed by two red pieces.
    owner = b.PlaceRaw(ownerType, ownerType == kRed ? kRed : -1, 1, 0);
    Element* second = b.PlaceRaw(kRed, kRed, 1, 1);
    Element* third = b.PlaceRaw(kRed, kRed, 1, 2);
    partner = b.PlaceRaw(2, 2, partnerRow, partnerCol);
    RemoveCheckInfo info(1, RemoveCheckInfo::ElementList{owner, second, third}, b.board, owner);
    // The partner stays out of the matching list; otherList is where the hint and the swap find
    // it.
    info.otherList.emplace_back(partner);
    return info;
  }

  PieceBoard b{3, 4};
  Element* owner = nullptr;
  Element* partner = nullptr;
};

TEST_F(RemoveCheckInfoTest, TheHintPulsesEveryPieceAndNudgesTheOwnerTowardItsPartner) {
  const struct {
    int partnerRow, partnerCol;
    engine::Vector3 nudge;
  } cases[] = {
      {2, 0, {0, RemoveCheckInfo::kTipNudge, 0}},
      {0, 0, {0, -RemoveCheckInfo::kTipNudge, 0}},
  };
  for (const auto& c : cases) {
    RemoveCheckInfo info = Candidate(c.partnerRow, c.partnerCol);
    const engine::Vector3 start = owner->transform().localPosition();
    // A sequence is planted here first, so the null check after Tip() proves that Tip() clears the
    // partner's cell rather than that nothing ever filled it.
    b.cell(c.partnerRow, c.partnerCol).seq = b.loop->GetSequence();
    info.Tip();
    for (int col = 0; col < 3; ++col) EXPECT_NE(b.cell(1, col).seq, nullptr) << col;
    EXPECT_EQ(b.cell(c.partnerRow, c.partnerCol).seq, nullptr) << "the partner's cell holds no hint";

    // 36 frames at 1/60 s are 0.6 s, half of a 72-frame pulse, where both the nudge and the scale
    // peak.
    Step(36, 1.0f / 60.0f);  // the top of the pulse
    const engine::Vector3 top = owner->transform().localPosition();
    EXPECT_NEAR(top.x, start.x + c.nudge.x, 1e-3f);
    EXPECT_NEAR(top.y, start.y + c.nudge.y, 1e-3f);
    EXPECT_NEAR(owner->transform().localScale().x, RemoveCheckInfo::kTipScale, 1e-3f);
    EXPECT_NEAR(b.cell(1, 2).element()->transform().localScale().x, RemoveCheckInfo::kTipScale, 1e-3f);

    // Three more pulses of 72 frames end at the top again (252 frames, 3.5 pulses), so the kills
    // below must bring the pieces back from a displaced, enlarged state.
    Step(72 * 3, 1.0f / 60.0f);
    EXPECT_TRUE(b.cell(1, 0).seq->IsActive()) << "the hint loops until it is stopped";
    for (int col = 0; col < 3; ++col) b.cell(1, col).seq->Kill();
    EXPECT_EQ(owner->transform().localPosition(), start);
    EXPECT_EQ(owner->transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(b.cell(1, 1).element()->transform().localScale(), engine::Vector3(1, 1, 1));
  }
}

TEST_F(RemoveCheckInfoTest, AHintWithAPieceGoneEndsTheHintAndPlaysNothing) {
  RemoveCheckInfo info = Candidate(2, 0);
  // Set by hand so that the false below can come only from Tip().
  b.logic->isTiping = true;
  // The destroyed piece is in otherList, not in the matching list, so a missing partner alone is
  // enough to cancel the hint for the three surviving pieces.
  engine::Object::DestroyImmediate(&partner->gameObject());
  info.Tip();
  EXPECT_FALSE(b.logic->isTiping);
  for (int col = 0; col < 3; ++col) EXPECT_EQ(b.cell(1, col).seq, nullptr);
}

TEST_F(RemoveCheckInfoTest, AutoPlaySwapsTheOwnerWithItsPartner) {
  RemoveCheckInfo info = Candidate(2, 0);
  b.Logic().clear();
  info.AutoMatch();
  ASSERT_EQ(b.Logic().size(), 1u);
  EXPECT_EQ(b.Logic()[0].type, LogicMessageType::SwitchElement);
  const auto& swap = *std::get<std::shared_ptr<SwitchMessage>>(b.Logic()[0].message);
  EXPECT_EQ(swap.element1.get(), owner);
  EXPECT_EQ(swap.element2.get(), partner);
  EXPECT_TRUE(swap.checkMatch);
  // The partner is one row up, at row 2, and the message carries Down, while the hint for the same
  // pair nudges toward +y; do not derive one sign from the other.
  EXPECT_EQ(swap.dir, Direction::Down);
  EXPECT_EQ(swap.board.get(), b.board);
}

TEST_F(RemoveCheckInfoTest, AutoPlayDoubleTapsABomb) {
  RemoveCheckInfo info = Candidate(2, 0, kAreaBomb);
  ASSERT_TRUE(owner->IsBomb());
  b.Logic().clear();
  info.AutoMatch();
  ASSERT_EQ(b.Logic().size(), 1u);
  EXPECT_EQ(b.Logic()[0].type, LogicMessageType::ProcessDoubleClick);
  const auto& tap = std::get<std::shared_ptr<ProcessDoubleClick>>(b.Logic()[0].message);
  EXPECT_EQ(tap->elem.get(), owner);
}

TEST_F(RemoveCheckInfoTest, AutoPlayDoesNothingOutOfMovesWithAPieceGoneOrWithoutTheController) {
  {
    RemoveCheckInfo info = Candidate(2, 0);
    // Zero moves left: the limit equals the count already used. It goes back to 20 afterwards so
    // the next blocks are stopped by their own condition.
    b.logic->levelData.move = b.logic->TotleMoveCount();
    b.Logic().clear();
    info.AutoMatch();
    EXPECT_TRUE(b.Logic().empty()) << "out of moves";
    b.logic->levelData.move = 20;
  }
  {
    RemoveCheckInfo info = Candidate(0, 0);
    engine::Object::DestroyImmediate(&partner->gameObject());
    b.Logic().clear();
    info.AutoMatch();
    EXPECT_TRUE(b.Logic().empty()) << "a piece gone";
  }
  {
    RemoveCheckInfo info = Candidate(2, 0);
    // The provider is static and outlives this block, so it is put back at the end for whatever
    // runs next.
    RunningLevel::SetProvider(nullptr);
    b.Logic().clear();
    info.AutoMatch();
    EXPECT_TRUE(b.Logic().empty()) << "no controller";
    RunningLevel::SetProvider([]() -> RunningLevel* { return GameLogic::Instance(); });
  }
}

}  // namespace
}  // namespace game
