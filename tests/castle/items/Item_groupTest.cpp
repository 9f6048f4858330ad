// The group item kinds: shows passed on to every piece, the piece rhythm of the build, and the
// second stage of the staged group.
#include "castle/items/Item_group.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "castle/items/Item_Select_Group.h"
#include "castle/items/Item_Select_GroupWIthStage.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"
#include "support/ItemParts.h"
#include "support/RecordingCastleStory.h"

namespace {

using engine::GameObject;
using game::GroupSingleItem;

// Builds group items out of bare pieces, steps them in frames of 0.02 seconds and reads the
// outcome from a story double that counts reports. Make assembles a group and gives it one frame
// before a test starts a build, a preview or a stage on it. FromFirstPieceToReport then takes the
// time between the first piece's effect coming on and the report. The user record is global state
// shared by the tests, so the fixture resets it on both sides of each one.
constexpr float kDt = 0.02f;

class GroupKinds : public testing_support::EngineFixture {
 protected:
  GroupKinds() { game::UserDataManager::Reset(); }
  ~GroupKinds() override { game::UserDataManager::Reset(); }

  // `count` entries, each a piece with `looks` looks whose effect object stays (so only the
  // group reports), or an empty entry where `empty` says.
  template <class Kind>
  Kind& Make(int count, int looks = 3, std::optional<int> empty = std::nullopt) {
    Kind& item = GameObject::Create("Group").AddComponent<Kind>();
    for (int i = 0; i < count; ++i) {
      // An empty optional never equals an int, so without `empty` each entry gets a piece. With
      // count 3 and empty 1, entries 0 and 2 hold pieces and entry 1 stays blank.
      if (empty == i) {
        item.groupItems.emplace_back();
        continue;
      }
      GameObject& go = GameObject::Create("piece_" + std::to_string(i), &item.transform());
      auto& piece = go.AddComponent<GroupSingleItem>();
      piece.originalImage = &testing_support::AddSprite("plain", &go.transform()).gameObject();
      for (int k = 0; k < looks; ++k) {
        piece.imageArray.emplace_back(&testing_support::AddSprite("look_" + std::to_string(k), &go.transform()).gameObject());
      }
      GameObject& effect = GameObject::Create("effect", &go.transform());
      // The effect starts switched off, so its becoming active marks the moment its piece starts.
      effect.SetActive(false);
      piece.effect = &effect;
      piece.isEffectAlwayShow = true;
      item.groupItems.emplace_back(&piece);
    }
    Step(1, kDt);
    return item;
  }
  // Steps until the story hears of the end; the seconds from the first piece's start to it.
  static std::optional<float> FromFirstPieceToReport(const game::GroupItems& pieces,
                                                     testing_support::RecordingCastleStory& story) {
    std::optional<float> first;
    // The cap of 1000 frames is 20 seconds at kDt: a group that never reports yields nullopt
    // instead of hanging the test.
    for (int i = 0; i < 1000 && story.itemReports == 0; ++i) {
      Step(1, kDt);
      if (!first) {
        for (const auto& piece : pieces) {
          if (piece.get() != nullptr && piece->effect->activeSelf()) first = engine::Time::time();
        }
      }
    }
    if (!first || !story.firstItemReport) return std::nullopt;
    return *story.firstItemReport - *first;
  }

  testing_support::RecordingCastleStory story;
};

struct RhythmCase {
  int count;
  std::optional<int> empty;
  float seconds;  // from the first piece's start to the report
};

class PieceRhythm : public GroupKinds, public testing::WithParamInterface<RhythmCase> {};

TEST_P(PieceRhythm, TheGroupReportsAfterItsLeastTotalOrItsLastPause) {
  const RhythmCase c = GetParam();
  auto& item = Make<game::Item_group>(c.count, 3, c.empty);
  item.PlayEffect(0);
  const std::optional<float> took = FromFirstPieceToReport(item.groupItems, story);
  ASSERT_TRUE(took.has_value());
  // Both moments are only noticed at frame ends, so the tolerance is one and a half frames, 0.03
  // seconds.
  EXPECT_NEAR(*took, c.seconds, 1.5f * kDt);
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_EQ(story.roleActions, 1);
}

// The blank entry in the last case still takes its half second: 3 x 0.5 = 1.5, not 2 x 0.5 = 1.0.
INSTANTIATE_TEST_SUITE_P(Item_group, PieceRhythm,
                         testing::Values(RhythmCase{4, std::nullopt, 2.0f},  // 4 x 0.5 reaches the least total
                                         RhythmCase{5, std::nullopt, 2.5f},  // past it: no extra wait
                                         RhythmCase{3, 1, 1.5f}));           // two play, three are counted

TEST_F(GroupKinds, PiecesStartHalfASecondApart) {
  auto& item = Make<game::Item_group>(2);
  item.PlayEffect(0);
  Step(2, kDt);
  EXPECT_TRUE(item.groupItems[0]->effect->activeSelf());
  EXPECT_FALSE(item.groupItems[1]->effect->activeSelf());
  // Another 25 frames make 0.54 seconds since the build began, just past the second piece's turn.
  Step(static_cast<int>(0.5f / kDt), kDt);
  EXPECT_TRUE(item.groupItems[1]->effect->activeSelf());
}

TEST_F(GroupKinds, APreviewMarksEveryPieceAndTheRecordedChoiceShowsOnAll) {
  auto& item = Make<game::Item_Select_Group>(3);
  EXPECT_TRUE(item.JudgeIsSelectItem());
  item.SelectShowImage(2, false);
  EXPECT_EQ(item.selectImage, 2);
  for (const auto& piece : item.groupItems) {
    EXPECT_TRUE(piece->imageArray[2]->activeSelf());
    // A live tweener is the sign that a piece is still in preview.
    EXPECT_NE(piece->selectShowTweener, nullptr);
  }
  // The first two numbers match the Enter call below and the third is the look. Look 1 differs
  // from the previewed look 2, so a preview left standing would be noticed.
  game::UserDataManager::Instance().userData().unlockItemInfo = {{4, 2, 1}};
  item.Enter(4, 2);
  for (const auto& piece : item.groupItems) {
    EXPECT_TRUE(piece->imageArray[1]->activeSelf());
    EXPECT_EQ(piece->selectShowTweener, nullptr);
  }
}

TEST_F(GroupKinds, TheSecondStageShowsTheSecondSetOfLooksAndReportsAfterItsTime) {
  // Six looks make two sets of three: stage 1 turns the chosen look 2 into 3 + 2 = 5.
  auto& item = Make<game::Item_Select_GroupWIthStage>(2, 6);
  item.stageTotalWaitTimeArray = {2.0f, 1.5f};
  item.selectImage = 2;
  item.PlayStageEffect(1, 0);
  Step(1, kDt);
  for (const auto& piece : item.groupItems) EXPECT_TRUE(piece->imageArray[5]->activeSelf());
  EXPECT_EQ(item.selectImage, 5);
  // With the frame above this is 71 frames, 1.42 seconds, still short of stage 1's 1.5. The ten
  // frames after the check bring it to 1.62.
  Step(static_cast<int>(1.4f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 0);
  Step(static_cast<int>(0.2f / kDt), kDt);
  EXPECT_EQ(story.itemReports, 1);
}

TEST_F(GroupKinds, AStageTheItemLacksEndsTheStepWithALoggedError) {
  auto& item = Make<game::Item_Select_GroupWIthStage>(2, 6);
  item.PlayStageEffect(4, 0);
  Step(1, kDt);
  // The report has to come even though nothing is shown, or the story would go on waiting for this
  // step.
  EXPECT_EQ(story.itemReports, 1);
  EXPECT_TRUE(log.Contains("no stage 4"));
}

}  // namespace
