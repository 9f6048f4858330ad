// The win's credit: coins, bank, scrolls, level and life by difficulty; nothing in a tournament.
#include "level/GameLogic/GameLogic.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/Cell.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserDataManager.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"
#include "support/ScopedDataDir.h"
#include "support/ScopedTuning.h"

namespace game {
namespace {

// Each test loads a known player record, sets the level's move counts on the fixture's board
// logic, calls SettleAccounts once per case and compares the stored balances with the starting
// ones. The record and the game globals outlive a single test, so both are put back to defaults
// around it.
class SettleAccountsTest : public testing_support::EngineFixture {
 protected:
  // The members below are already constructed when this body runs, so tuning can be written here.
  // The prices all differ, so a coin total shows which bombs were counted.
  SettleAccountsTest() {
    GlobalVariables::Reset();
    tuning->normalCoinNum = 20;
    tuning->hardCoinNum = 40;
    tuning->normalBookNum = 1;
    tuning->hardBookNum = 2;
    tuning->BankSaleMultiple = 2;
    tuning->flyBombCoin = 5;
    tuning->HBombCoin = 6;
    tuning->VBombCoin = 7;
    tuning->ABombCoin = 8;
    tuning->colorBombCoin = 10;
  }
  // Runs before the members are destroyed, so the record is reset while the scoped data directory
  // and tuning still exist. It also undoes the mode and flags a test has set.
  ~SettleAccountsTest() override {
    UserDataManager::Reset();
    GlobalVariables::Reset();
  }

  // Starts from a fresh record every time, so a loop that calls it per case never adds one case's
  // credit to the next.
  static void StartRecord(bool unlimitedLife = false) {
    UserDataManager::Reset();
    UserData record;
    record.coin = 500;
    record.scrollNum = 4;
    record.BankNum = 100;
    record.level = 12;
    record.life = 3;
    record.unlimitedLife = unlimitedLife;
    UserDataManager::Instance().SetUserData(record);
  }

  testing_support::ScopedDataDir data;
  testing_support::ScopedTuning tuning;
  testing_support::PieceBoard b{1, 3};
};

TEST_F(SettleAccountsTest, CreditsByDifficultyWithTheCoinsOfTheBombsOnTheBoardAndOfTheMovesLeft) {
  // A colour bomb on the board and two move bombs: 10 + 5 + 8 coins on top of the level's.
  b.Place(14, 0, 0);
  b.Place(2, 0, 1);  // a plain piece is worth nothing
  const std::vector<Cell*> cells = {&b.cell(0, 0), &b.cell(0, 1), &b.cell(0, 2)};
  // These two kinds are priced by flyBombCoin and ABombCoin, giving 5 + 8.
  const std::vector<int> kinds = {10, 13};
  const struct {
    int hard, coins, scrolls;
  } cases[] = {
      {0, 20 + 23, 1},
      {1, 40 + 23, 1},  // hard coins, normal scrolls
      {2, 40 + 23, 2},
  };
  // For hard = 1 the win pays 40 + 23 = 63 coins, so the balance goes from 500 to 563, the bank
  // from 100 to 100 + 2 * 63 = 226 and the scrolls from 4 to 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hard);
    StartRecord();
    b.logic->levelData.hard = c.hard;
    b.logic->levelData.move = 20;
    b.logic->SetTotleMoveCount(18);
    b.logic->continueNum = 0;
    b.logic->SettleAccounts(cells, kinds);
    UserDataManager& m = UserDataManager::Instance();
    EXPECT_EQ(m.GetCoin(), 500 + c.coins);
    EXPECT_EQ(m.GetBankNum(), 100 + 2 * c.coins);
    EXPECT_EQ(m.GetScrollNum(), 4 + c.scrolls);
    EXPECT_EQ(m.GetLevel(), 13);
    EXPECT_EQ(m.userData().life, 4) << "the life taken at the start comes back";
    // The init values hold the balances from before the credit.
    EXPECT_EQ(b.logic->initCoinsNum, 500);
    EXPECT_EQ(b.logic->initScrollNum, 4);
    EXPECT_EQ(b.logic->initBankNum, 100);
    // 20 moves allowed less 18 made leaves 2.
    EXPECT_EQ(b.logic->stepCount, 2);
    EXPECT_TRUE(GlobalVariables::LevelFirstPass);
    EXPECT_TRUE(m.GetChanges().contains("scrollNum"));
  }
}

TEST_F(SettleAccountsTest, UnlimitedLivesGiveNoLifeBackAndAWinAfterExtraMovesKeepsNoMovesLeft) {
  StartRecord(true);
  b.logic->levelData.move = 20;
  b.logic->SetTotleMoveCount(10);
  // Without a continue, 20 - 10 would leave 10 moves; with one, stepCount is expected to be 0.
  b.logic->continueNum = 1;
  b.logic->SettleAccounts({}, {});
  EXPECT_EQ(UserDataManager::Instance().userData().life, 3);
  EXPECT_EQ(UserDataManager::Instance().GetCoin(), 520);
  EXPECT_EQ(b.logic->stepCount, 0);
}

TEST_F(SettleAccountsTest, TheBankStopsAtItsTopOf12000) {
  StartRecord();
  // Must follow StartRecord, which sets the bank to 100. The win adds 2 * 20 = 40, and 12,030 is
  // cut to 12,000 while the coins are still paid in full.
  UserDataManager::Instance().userData().BankNum = 11'990;
  b.logic->levelData.move = 20;
  b.logic->SetTotleMoveCount(20);
  b.logic->SettleAccounts({}, {});
  EXPECT_EQ(UserDataManager::Instance().GetBankNum(), 12'000);
  EXPECT_EQ(UserDataManager::Instance().GetCoin(), 520);
}

TEST_F(SettleAccountsTest, AWinAfterBoughtMovesCreditsButStartsNoReport) {
  const struct {
    bool boughtMoves;
    bool reported;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boughtMoves);
    StartRecord();
    GlobalVariables::UseAddStep = c.boughtMoves;
    // Refilled for each case, because a reported win clears the counters.
    b.logic->boosterUsageData.assign(12, 1);
    b.logic->levelData.move = 20;
    b.logic->SetTotleMoveCount(15);
    b.logic->SettleAccounts({}, {});
    EXPECT_EQ(UserDataManager::Instance().GetCoin(), 520);
    // The report reads (and clears) the level's booster counters as it starts.
    EXPECT_EQ(b.logic->boosterUsageData[0], c.reported ? 0 : 1);
  }
}

TEST_F(SettleAccountsTest, TournamentWinCreditsNothingAndKeepsTheLevel) {
  StartRecord();
  GlobalVariables::CurrentGameMode = GameMode::Tournament;
  // Kind 10 alone would add 5 coins outside a tournament, so an unchanged balance shows that bombs
  // are not paid either.
  b.logic->SettleAccounts({&b.cell(0, 0)}, {10, 11});
  UserDataManager& m = UserDataManager::Instance();
  EXPECT_EQ(m.GetCoin(), 500);
  EXPECT_EQ(m.GetScrollNum(), 4);
  EXPECT_EQ(m.GetBankNum(), 100);
  EXPECT_EQ(m.GetLevel(), 12);
  EXPECT_EQ(m.userData().life, 3);
  EXPECT_EQ(b.logic->initCoinsNum, 500) << "the win screen still counts from the balances";
}

}  // namespace
}  // namespace game
