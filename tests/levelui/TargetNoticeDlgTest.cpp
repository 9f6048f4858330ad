// The target notice: its slots, its states (slide in, grow, wait, slide out), the taps and the
// back key it takes, and the one GameStart of each opening.
#include "levelui/TargetNoticeDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/events/MessageDispatcher.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/audio/AudioLog.h"
#include "engine/ui/RectTransform.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

using Msg = MessageDispatcherType;

constexpr int kSlideFrames = 45;   // 0.7 s and a frame
constexpr int kGrowFrames = 38;    // 0.58 s and a frame
constexpr int kWaitFrames = 192;   // 3 s

class TargetNotice : public testing_support::GameSceneFixture {
 protected:
  // A level whose targets are `counts` by slot, with the notice just opened by the controller.
  void Open(const std::vector<int>& counts) {
    LevelData level = testing_support::TestLevel({testing_support::StripedBoard()});
    level.targetList.assign(LevelData::kTargetSlotCount, 0);
    for (std::size_t i = 0; i < counts.size(); ++i) level.targetList[i] = counts[i];
    UseLevel(level);
    OpenGameScene();
    ASSERT_TRUE(StepUntil([this] { return manager().IsDialogShowing(); }, 200, kDt));
  }
  std::size_t GameStarts() const { return bus->FramesOf(Msg::GameStart).size(); }
};

TEST_F(TargetNotice, OneTargetShowsTheFirstSlotOnly) {
  Open({0, 0, 30});
  ASSERT_TRUE(StepUntilNoticeWaits());
  EXPECT_TRUE(notice().targetItem1->activeSelf());
  EXPECT_FALSE(notice().targetItem2->activeSelf());
  EXPECT_EQ(notice().firstTargetText->text(), "30");
  ASSERT_TRUE(notice().firstTargetImage->sprite().has_value());
  EXPECT_EQ(engine::AudioLog::CountPlays("board_moving"), 1u);
}

// The first slot's distance from the banner's middle.
float FirstSlotX(const TargetNoticeDlg& dialog) {
  return dynamic_cast<const engine::RectTransform&>(dialog.targetItem1->transform()).anchoredPosition().x;
}

TEST_F(TargetNotice, OneTargetSitsInTheMiddleOfTheBanner) {
  Open({0, 0, 30});
  ASSERT_TRUE(StepUntilNoticeWaits());
  EXPECT_FLOAT_EQ(FirstSlotX(notice()), 0.0f);
}

// Two targets side by side, read as the Persian texts are: the first on the right, in the
// notice and in the level's bar alike.
TEST_F(TargetNotice, TwoTargetsSitSideBySideInTheSameOrderAsTheLevelsBar) {
  Open({0, 4, 0, 9});
  ASSERT_TRUE(StepUntilNoticeWaits());
  EXPECT_GT(FirstSlotX(notice()), 100.0f);
  EXPECT_LT(dynamic_cast<const engine::RectTransform&>(notice().targetItem2->transform()).anchoredPosition().x, -100.0f);
  Tap();
  Step(60, kDt);
  const auto x = [](const engine::GameObject* counter) {
    const auto corners = static_cast<const engine::RectTransform&>(counter->transform()).GetWorldCorners();
    return (corners[0].x + corners[2].x) / 2.0f;
  };
  const engine::Transform* grid = display().Grid_.get();
  ASSERT_NE(grid, nullptr);
  const engine::Transform* first = grid->Find("target_1");
  const engine::Transform* second = grid->Find("target_2");
  ASSERT_TRUE(first != nullptr && second != nullptr);
  EXPECT_GT(x(&first->gameObject()), x(&second->gameObject()));
}

TEST_F(TargetNotice, ThreeTargetsListTheTwoWithTheLowestNumbers) {
  Open({0, 4, 0, 9, 0, 0, 0, 2});
  ASSERT_TRUE(StepUntilNoticeWaits());
  EXPECT_EQ(notice().firstTargetText->text(), "4");
  EXPECT_EQ(notice().secondTargetText->text(), "9");
  EXPECT_TRUE(notice().targetItem2->activeSelf());
}

TEST_F(TargetNotice, TapsDuringTheSlideAndTheGrowthAreIgnored) {
  Open({5});
  Step(10, kDt);
  Tap();
  EXPECT_FALSE(notice().isCanCheck);
  Step(kSlideFrames - 12, kDt);
  Tap();  // while the slots grow
  Step(kGrowFrames - 4, kDt);
  ASSERT_TRUE(StepUntilNoticeWaits(10));
  EXPECT_TRUE(notice().BG->localPosition() == engine::Vector3(0, 0, 0));
  EXPECT_EQ(GameStarts(), 0u);
  EXPECT_TRUE(manager().IsDialogShowing());
}

TEST_F(TargetNotice, TheFirstTapAfterTheGrowthClosesAtOnceWithOneGameStart) {
  Open({5});
  ASSERT_TRUE(StepUntilNoticeWaits());
  Tap();
  EXPECT_FALSE(notice().isCanCheck);
  Step(kSlideFrames, kDt);
  EXPECT_EQ(GameStarts(), 1u);
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_EQ(engine::AudioLog::CountPlays("board_moving_up"), 1u);
  // The 3 s timer was stopped with the tap.
  Step(kWaitFrames + kSlideFrames, kDt);
  EXPECT_EQ(GameStarts(), 1u);
}

TEST_F(TargetNotice, WithoutATapItSlidesOutAfterThreeSeconds) {
  Open({5});
  ASSERT_TRUE(StepUntilNoticeWaits());
  Step(kWaitFrames - 2, kDt);
  EXPECT_TRUE(notice().isCanCheck);
  Step(4, kDt);
  EXPECT_FALSE(notice().isCanCheck);
  Step(kSlideFrames - 6, kDt);
  EXPECT_EQ(GameStarts(), 0u);
  Step(6, kDt);
  EXPECT_EQ(GameStarts(), 1u);
  // A tap during the slide out neither closes again nor starts again.
  Tap();
  Step(kWaitFrames, kDt);
  EXPECT_EQ(GameStarts(), 1u);
}

TEST_F(TargetNotice, InputStaysOffUntilTheManagerHasClosedTheNotice) {
  Open({5});
  ASSERT_TRUE(StepUntilNoticeWaits());
  Tap();
  Step(kSlideFrames, kDt);
  const std::vector<int64_t> on = bus->FramesOf(Msg::PlayerCanPlay, true);
  const std::vector<int64_t> start = bus->FramesOf(Msg::GameStart);
  ASSERT_EQ(start.size(), 1u);
  ASSERT_FALSE(on.empty());
  // The manager's PlayerCanPlay comes first, then GameStart (whose handler turns input on too).
  const auto& messages = bus->messages;
  const auto first = std::find_if(messages.begin(), messages.end(), [](const auto& m) {
    const bool* b = std::get_if<bool>(&m.arg);
    return m.type == Msg::PlayerCanPlay && b != nullptr && *b;
  });
  const auto gameStart = std::find_if(messages.begin(), messages.end(), [](const auto& m) { return m.type == Msg::GameStart; });
  EXPECT_LT(first - messages.begin(), gameStart - messages.begin());
  // Off from the slide-in on: nothing turned it on before the close.
  const std::vector<int64_t> off = bus->FramesOf(Msg::PlayerCanPlay, false);
  ASSERT_FALSE(off.empty());
  // The level's opening end-of-move pass says "on" before the notice opens, while the controller
  // does not listen yet; once the slide-in turned input off, only the close turns it on.
  std::vector<int64_t> after;
  for (int64_t frame : on) {
    if (frame > off.back()) after.push_back(frame);
  }
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), start.front());
  EXPECT_LT(on.front(), start.front() - kSlideFrames) << "the opening pass";
}

TEST_F(TargetNotice, TheBackKeyActsAsATapOnlyOnceItWaits) {
  Open({5});
  Step(5, kDt);
  notice().PressEsc(Msg::PressEsc, {});
  ASSERT_TRUE(StepUntilNoticeWaits());
  notice().PressEsc(Msg::PressEsc, {});
  EXPECT_FALSE(notice().isCanCheck);
  Step(kSlideFrames, kDt);
  EXPECT_EQ(GameStarts(), 1u);
}

TEST_F(TargetNotice, ALevelWithoutTargetsShowsAnEmptyBannerAndStillStarts) {
  Open({});
  ASSERT_TRUE(StepUntilNoticeWaits());
  EXPECT_FALSE(notice().targetItem1->activeSelf());
  EXPECT_FALSE(notice().targetItem2->activeSelf());
  Step(kWaitFrames + kSlideFrames + 2, kDt);
  EXPECT_EQ(GameStarts(), 1u);
  EXPECT_FALSE(manager().IsDialogShowing());
}

}  // namespace
}  // namespace game
