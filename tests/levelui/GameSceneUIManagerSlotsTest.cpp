// The in-level booster slots: unlock levels, the free use on its level, arming, use reports and
// input going off.
#include <gtest/gtest.h>

#include "LevelScreenFixture.h"

namespace game {
namespace {

// Opens levels at chosen numbers and checks how the three booster slots look and what using,
// arming or buying costs. Stock and game mode are set before OpenLevel, and ShowItem then draws
// the slots from the record. A switched-on slot sets the drop type in the game logic, and DropUsed
// reports the use back, which updates the stock, the slots and the events. Slot 0 is the spoon, 1
// the hammer and 2 the glove.
class BoosterSlots : public testing_support::LevelScreenFixture {};

TEST_F(BoosterSlots, OnLevelNineWithNoSpoonsTheSpoonIsFreeOnceThenShowsTheBuyMark) {
  OpenLevel(9);
  GameSceneUIManager& ui = display();
  ui.ShowItem();
  EXPECT_TRUE(ui.FreeArray[0]->activeSelf());
  EXPECT_TRUE(ui.itemToggleArray[0]->interactable());
  EXPECT_FALSE(ui.itemBuyImageArray[0]->activeSelf());
  EXPECT_TRUE(ui.itemUnlockImageArray[1]->transform().parent()->gameObject().activeSelf()) << "the hammer opens at 19";

  ui.itemToggleArray[0]->SetIsOn(true);
  EXPECT_EQ(logic().dropType(), DropType::Spoon);
  EXPECT_TRUE(ui.ParticalArray[0]->activeSelf());
  // Reports the use straight to the logic, with no tap on the board. The slot must disarm, lose
  // its free mark and, with no stock behind it, turn into a buy mark.
  logic().DropUsed(DropType::Spoon, true);
  EXPECT_EQ(logic().dropType(), DropType::None);
  EXPECT_FALSE(ui.FreeArray[0]->activeSelf());
  EXPECT_TRUE(ui.itemBuyImageArray[0]->activeSelf());
  EXPECT_FALSE(ui.itemToggleArray[0]->interactable());
  // The free use must not push an empty stock to -1. It still counts in the level's usage data,
  // though no event is sent.
  EXPECT_EQ(record().malletNumber, 0);
  EXPECT_EQ(logic().boosterUsageData[3], 1);
  EXPECT_EQ(EventCount("useItem"), 0) << "the free use is not a use of the stock";
}

TEST_F(BoosterSlots, WithTwoSpoonsTheFirstUseOnLevelNineIsFreeAndTheSecondTakesOne) {
  record().malletNumber = 2;
  OpenLevel(9);
  display().ShowItem();
  // The free use goes first even when there is stock: 2 stays 2 here, and the next use takes it to
  // 1. DropUseNum counts both, the event only the paid one.
  logic().DropUsed(DropType::Spoon, true);
  EXPECT_EQ(record().malletNumber, 2);
  logic().DropUsed(DropType::Spoon, true);
  EXPECT_EQ(record().malletNumber, 1);
  EXPECT_EQ(display().itemNumTextArray[0]->text(), "1");
  EXPECT_EQ(EventCount("useItem"), 1);
  EXPECT_EQ(logic().DropUseNum, 2);
}

TEST_F(BoosterSlots, ATournamentUnlocksEverySlotAndNoneIsFree) {
  // Set before the level opens. In normal mode level 9 would lock the hammer and give the spoon
  // free, so both rules are seen to be off.
  GlobalVariables::CurrentGameMode = GameMode::Tournament;
  OpenLevel(9);
  display().ShowItem();
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_FALSE(display().itemUnlockImageArray[j]->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(display().FreeArray[j]->activeSelf());
    EXPECT_TRUE(display().itemBuyImageArray[j]->activeSelf());
  }
}

TEST_F(BoosterSlots, InputGoingOffWithTheHammerArmedDisarmsEverySlot) {
  record().magicMalletNumber = 1;
  OpenLevel(30);
  GameSceneUIManager& ui = display();
  ui.ShowItem();
  ui.itemToggleArray[1]->SetIsOn(true);
  ASSERT_EQ(logic().dropType(), DropType::Hammer);
  // The game's own message for input going off. Only the hammer was armed, but every slot has to
  // end up off and unpressable, or a tap could still use a booster while the board is busy.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  EXPECT_EQ(logic().dropType(), DropType::None);
  for (int j = 0; j < 3; ++j) {
    EXPECT_FALSE(ui.itemToggleArray[j]->isOn()) << j;
    EXPECT_FALSE(ui.itemToggleArray[j]->interactable()) << j;
    EXPECT_FALSE(ui.ParticalArray[j]->activeSelf()) << j;
  }
  EXPECT_EQ(record().magicMalletNumber, 1) << "disarming costs nothing";
}

TEST_F(BoosterSlots, TheBuyMarkOpensThePurchaseOfThatBooster) {
  OpenLevel(30);
  display().ThirdBuyBtnClick();
  SettleAnimations();
  EXPECT_EQ(Opened(DialogType::BuyInGameDlg), 1);
  EXPECT_EQ(BuyInGameDlg::Instance()->buyIndex, DropType::Glove);
}

TEST_F(BoosterSlots, ALockTipHidesTheOtherAndGoesAfterTwoAndAHalfSecondsOfPlay) {
  OpenLevel(2);
  // The target notice turns input off as it opens, which hides the tips; it is up by now.
  ASSERT_TRUE(StepUntilNoticeWaits());
  GameSceneUIManager& ui = display();
  ui.LockButtonClick(0);
  // The tip is the parent of its text, so it is the parent object that is shown and hidden.
  engine::GameObject& tip0 = ui.lockTextArray[0]->transform().parent()->gameObject();
  engine::GameObject& tip1 = ui.lockTextArray[1]->transform().parent()->gameObject();
  EXPECT_TRUE(tip0.activeSelf());
  ui.LockButtonClick(1);
  // Leaves the first tip time to go. The second has then been up for 0.3 s, for 2.3 s after the
  // next step and for 3.1 s after the last, which puts the 2.5 s limit between the final two
  // checks.
  Step(static_cast<int>(0.3f / kDt), kDt);
  EXPECT_FALSE(tip0.activeSelf());
  EXPECT_TRUE(tip1.activeSelf());
  EXPECT_NE(ui.lockTextArray[1]->text().find("19"), std::string::npos);
  Step(static_cast<int>(2.0f / kDt), kDt);
  EXPECT_TRUE(tip1.activeSelf());
  Step(static_cast<int>(0.8f / kDt), kDt);
  EXPECT_FALSE(tip1.activeSelf());
}

}  // namespace
}  // namespace game
