// The booster purchase: a pack of three for coins, back to the level-start dialog for the
// pre-level boosters, the slots refreshed for the in-level ones, the shop when short.
#include "levelui/BuyInGameDlg.h"

#include <gtest/gtest.h>

#include "LevelScreenFixture.h"

namespace game {
namespace {

// Buys and declines booster packs through the purchase dialog and checks the coins, the stock, the
// events and the dialogs that follow. A test fills the shared player record first, opens the
// dialog with the booster on sale, calls a button handler directly and then reads the same record.
// Two of the tests clear the log of opened dialogs after the show, so the later count covers the
// press alone.
class BuyInGameDlgTest : public testing_support::LevelScreenFixture {
 protected:
  BuyInGameDlgTest() { OpenLevel(30); }
  BuyInGameDlg& buy() const { return *BuyInGameDlg::Instance(); }
};

TEST_F(BuyInGameDlgTest, DoubleBeesBoughtFromTheLevelStartLeaveTheChangeAndReopenIt) {
  record().coin = 2000;
  ShowSettled(DialogType::BuyInGameDlg, DropType::DoubleBee);
  EXPECT_EQ(buy().coinCost->text(), "1800");
  opened->Clear();
  buy().BuyBtnCLick();
  SettleAnimations();
  EXPECT_EQ(record().coin, 200);
  EXPECT_EQ(record().doubleBeesNumber, 3);
  // The tally grows by the boosters in the pack, not by packs: one purchase makes it 3.
  EXPECT_EQ(record().boosterPurchaseData[2], 3);
  EXPECT_EQ(Opened(DialogType::EnterGameDlg), 1);
  EXPECT_EQ(EventCount("butItem"), 1);
  EXPECT_FALSE(Showing(DialogType::BuyInGameDlg));
}

TEST_F(BuyInGameDlgTest, AHammerPackRefreshesTheSlotsAndTheExactPriceReportsTheEmptyPurseOnce) {
  // Exactly the price of one hammer pack, so 3600 - 3600 leaves 0 and sets off the empty-purse
  // event.
  record().coin = 3600;
  ShowSettled(DialogType::BuyInGameDlg, DropType::Hammer);
  buy().BuyBtnCLick();
  SettleAnimations();
  EXPECT_EQ(record().coin, 0);
  EXPECT_EQ(record().magicMalletNumber, 3);
  EXPECT_EQ(display().itemNumTextArray[1]->text(), "3");
  EXPECT_TRUE(display().itemToggleArray[1]->interactable());
  EXPECT_EQ(EventCount("NoGoldLevel"), 1);
  EXPECT_EQ(Opened(DialogType::EnterGameDlg), 0);
}

TEST_F(BuyInGameDlgTest, TooFewCoinsOpenTheShopAndTakeNothing) {
  record().coin = 100;
  ShowSettled(DialogType::BuyInGameDlg, DropType::Glove);
  buy().BuyBtnCLick();
  EXPECT_EQ(record().coin, 100);
  EXPECT_EQ(record().gloveNumber, 0);
  EXPECT_EQ(ShopAskedFrom("BuyInEnterGamePlay"), 1) << "asked from the game scene";
}

TEST_F(BuyInGameDlgTest, ClosingAnInLevelPurchaseLeavesTheSlotsAsTheyWere) {
  record().magicMalletNumber = 2;
  display().ShowItem();
  ShowSettled(DialogType::BuyInGameDlg, DropType::Hammer);
  opened->Clear();
  buy().BtnCloseClicked();
  SettleAnimations();
  EXPECT_FALSE(Showing(DialogType::BuyInGameDlg));
  EXPECT_EQ(record().magicMalletNumber, 2);
  // A hammer is sold during play, so closing must not bring up the level-start dialog, as buying
  // double bees does.
  EXPECT_EQ(Opened(DialogType::EnterGameDlg), 0);
}

}  // namespace
}  // namespace game
