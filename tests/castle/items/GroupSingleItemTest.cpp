// The pieces of group items: showing and choosing looks, and their parts of a build effect.
#include "castle/items/GroupSingleItem.h"

#include <gtest/gtest.h>

#include "castle/items/GroupSIngleAnim.h"
#include "castle/items/GroupSingleDoTweenItem.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"
#include "support/ItemParts.h"
#include "support/RecordingCastleStory.h"
#include "tween/TweenManager.h"

namespace {

using engine::GameObject;
using game::GroupSingleItem;

// Frame length for the steps in these tests. Spans are written as seconds / kDt, and the int cast
// drops any fraction, so a quotient a hair under a whole number loses one frame.
constexpr float kDt = 0.05f;

// The pieces are put together by hand, without a castle around them. Make() gives a piece whose
// looks are its own children, the tests choose or play a look, and the end of a build effect is
// read from the story recorder, which exists before the test body runs.
class Pieces : public testing_support::EngineFixture {
 protected:
  // A piece with a default look and three looks, each a sprite.
  template <class Piece = GroupSingleItem>
  Piece& Make() {
    GameObject& go = GameObject::Create("Piece");
    Piece& piece = go.AddComponent<Piece>();
    piece.originalImage = &testing_support::AddSprite("plain", &go.transform()).gameObject();
    for (int k = 0; k < 3; ++k) {
      piece.imageArray.emplace_back(&testing_support::AddSprite("look_" + std::to_string(k), &go.transform()).gameObject());
    }
    return piece;
  }
  // Reads the look's own switch, so the answer does not depend on whether a parent is active.
  static bool Shows(const GroupSingleItem& piece, int k) { return piece.imageArray[static_cast<std::size_t>(k)]->activeSelf(); }

  testing_support::RecordingCastleStory story;
};

TEST_F(Pieces, NoLookShowsTheDefaultLook) {
  GroupSingleItem& piece = Make();
  // Look 1 is chosen first, so that -1 has a shown look to take back.
  piece.ShowImage(1, false);
  piece.ShowImage(-1, false);
  EXPECT_EQ(piece.selectImage, -1);
  EXPECT_TRUE(piece.originalImage->activeSelf());
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shows(piece, k));
}

TEST_F(Pieces, ChoosingTheSameLookTwiceRunsOneTint) {
  GroupSingleItem& piece = Make();
  // Counted as a difference, so tweens already running do not disturb the check.
  const int before = tween::TweenManager::ActiveCount();
  piece.ShowImage(1, true);
  // A second tint on the same sprite would make the count before + 2.
  piece.ShowImage(1, true);
  EXPECT_EQ(tween::TweenManager::ActiveCount(), before + 1);
  EXPECT_TRUE(Shows(piece, 1));
  EXPECT_FALSE(piece.originalImage->activeSelf());
  // Showing it plainly stops the tint and leaves it white.
  Step(3, kDt);
  piece.ShowImage(1, false);
  EXPECT_EQ(piece.selectShowTweener, nullptr);
  // The frames pass before the colour is read: a tint still running would have moved it away from
  // white by then.
  Step(3, kDt);
  EXPECT_EQ(piece.imageArray[1]->GetComponent<engine::SpriteRenderer>()->color(), engine::Color::white());
}

TEST_F(Pieces, ALookOutsideTheListChangesNothingAndIsLogged) {
  GroupSingleItem& piece = Make();
  piece.ShowImage(0, false);
  // The looks are 0 to 2. The refused index must leave look 0 both chosen and visible.
  piece.ShowImage(7, true);
  EXPECT_EQ(piece.selectImage, 0);
  EXPECT_TRUE(Shows(piece, 0));
  EXPECT_TRUE(log.Contains("no look 7"));
}

TEST_F(Pieces, TheBuildEffectShowsTheChoiceAndReportsWhenItsAnimationEnds) {
  GroupSingleItem& piece = Make();
  // The animator sits on look 0 although look 2 is the one chosen; the report is still expected
  // after its 1 s.
  testing_support::AddOneStateAnimator(*piece.imageArray[0], 1.0f);
  piece.Enter(2, false);
  piece.PlayEffect();
  Step(static_cast<int>(0.9f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 0);
  // About 1.2 s in total, past the 1 s animation.
  Step(static_cast<int>(0.3f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_TRUE(Shows(piece, 2));
  EXPECT_FALSE(piece.originalImage->activeSelf());
}

TEST_F(Pieces, AnEffectThatStaysNeverReports) {
  GroupSingleItem& piece = Make();
  testing_support::AddOneStateAnimator(*piece.imageArray[0], 0.5f);
  GameObject& effect = GameObject::Create("effect", &piece.transform());
  // Hidden beforehand, so the last check proves that the piece switched it on.
  effect.SetActive(false);
  piece.effect = &effect;
  piece.isEffectAlwayShow = true;
  piece.Enter(1, false);
  piece.PlayEffect();
  // Six times the length of the 0.5 s animation, so a report tied to its end would have arrived.
  Step(static_cast<int>(3.0f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 0);
  EXPECT_TRUE(effect.activeSelf());
}

TEST_F(Pieces, ASpriteByAnimationPieceReplacesEachSpriteByAnEffectCopy) {
  testing_support::RegisterEffect("Effect/Test/sparkle", [](GameObject& root) {
    testing_support::AddOneStateAnimator(root, 1.0f);
  });
  auto& piece = Make<game::GroupSIngleAnim>();
  piece.effectTemplate = "Effect/Test/sparkle";
  piece.perWaitTime = 0.25f;
  // The leaf is a second sprite below look 1, so two copies are due. Its flip has to reappear on
  // its copy as a local x scale of -1.
  testing_support::AddSprite("leaf", &piece.imageArray[1]->transform()).SetFlipX(true);
  piece.Enter(1, false);
  piece.PlayEffect();
  Step(1, kDt);
  ASSERT_EQ(piece.effectArray.size(), 1u);  // one sprite so far
  Step(static_cast<int>(0.5f / kDt), kDt);
  ASSERT_EQ(piece.effectArray.size(), 2u);
  EXPECT_EQ(piece.effectArray[1]->transform().localScale().x, -1.0f);
  // After the last copy's animation the last copy goes, the first stays.
  Step(static_cast<int>(1.5f / kDt), kDt);
  // The slot stays in the array while the object it refers to is gone, so indexing it is still
  // valid.
  EXPECT_EQ(piece.effectArray[1].get(), nullptr);
  EXPECT_NE(piece.effectArray[0].get(), nullptr);
  EXPECT_EQ(story.itemReports, 0);
}

TEST_F(Pieces, ARevealWithoutAPauseWaitsOneSecondBetweenParts) {
  auto& piece = Make<game::GroupSingleDoTweenItem>();
  // With no pause set, one second is used: the parts appear at about 0, 1 and 2 s, and the checks
  // fall at 0.05, 0.95, 1.15 and 2.15 s.
  piece.perWaitTime = 0;
  for (int p = 0; p < 3; ++p) testing_support::AddSprite("part_" + std::to_string(p), &piece.imageArray[0]->transform());
  piece.Enter(0, false);
  piece.PlayEffect();
  const auto shownParts = [&piece] {
    int shown = 0;
    for (int p = 0; p < 3; ++p) shown += piece.imageArray[0]->transform().GetChild(p)->gameObject().activeSelf() ? 1 : 0;
    return shown;
  };
  Step(1, kDt);
  EXPECT_EQ(shownParts(), 1);
  Step(static_cast<int>(0.9f / kDt), kDt);
  EXPECT_EQ(shownParts(), 1);
  Step(static_cast<int>(0.2f / kDt), kDt);
  EXPECT_EQ(shownParts(), 2);
  Step(static_cast<int>(1.0f / kDt), kDt);
  EXPECT_EQ(shownParts(), 3);
}

}  // namespace
