// The lose screen: the offer of the continue, paying for extra moves and bonus bombs, the shop
// when short, giving up to the retry screen, and a continue without an offer.
#include "levelui/GameLoseDlg.h"

#include <gtest/gtest.h>

#include "LevelScreenFixture.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "engine/system/Resources.h"
#include "engine/loop/WallClock.h"
#include "levelui/AddMovesConfig.h"
#include "progression/LifeManager.h"

namespace game {
namespace {

// Plays a level until its moves run out and checks what the lose screen offers, sells and opens
// next. The fixture swaps in a price table of two rows, built with Row, whose bonus counts are 0
// unless given. RunOutOfMoves brings the screen up, with continueNum choosing the row: 0 takes row
// 1, 1 takes row 2, and 2 finds no row. A test sets the coins or lives before the loss and then
// presses a handler. Two tests at the start check the table without a scene.
AddMovesConfigData Row(int id, int gold, int moves, int bee = 0, int rocket = 0, int bomb = 0, int crown = 0) {
  return AddMovesConfigData{id, gold, moves, bee, rocket, bomb, crown};
}

class GameLoseDlgTest : public testing_support::LevelScreenFixture {
 protected:
  GameLoseDlgTest() {
    OpenLevel(12);
    // Over the shipped table, which the display read when it woke.
    AddMovesConfig::addMovesConfig = AddMovesConfigDataList{{Row(1, 900, 5), Row(2, 1900, 5, 0, 0, 1)}};
    // Enough for either row, so only the tests that lower it reach the shop or an empty purse.
    record().coin = 5000;
  }
  // The table is static, so it is dropped here to keep these prices out of other tests.
  ~GameLoseDlgTest() override { AddMovesConfig::addMovesConfig.reset(); }

  GameLoseDlg& lose() const { return *GameLoseDlg::Instance(); }
  // The last move is used: the loss comes once the board has been still for 1.5 s.
  void RunOutOfMoves() {
    // Marks every move of the level as used without playing one, so the board and its targets stay
    // as they were dealt.
    logic().SetTotleMoveCount(logic().levelData.move);
    ASSERT_TRUE(StepUntil([&] { return Showing(DialogType::GameLoseDlg); }, 400, kDt));
    SettleAnimations();
  }
  // Walks the whole board and skips places with no cell and cells with no element, both of which a
  // board may have.
  int Bombs(int type) const {
    int n = 0;
    Board* board = logic().currentBoard.get();
    for (int r = 0; r < board->MaxRow; ++r)
      for (int c = 0; c < board->MaxCol; ++c) {
        const Cell* cell = board->CellAt(r, c);
        if (cell != nullptr && cell->element() != nullptr && cell->element()->type() == type) ++n;
      }
    return n;
  }
};

TEST(AddMovesConfig, TheLaterOfTwoRowsWithOneIdIsUsedAndAMissingIdGivesAnEmptyRow) {
  // Two rows share id 1. The later one, 1200 coins for 7 moves, must win, and id 3 gives a default
  // row that does not count as an offer.
  AddMovesConfig::addMovesConfig = AddMovesConfigDataList{{Row(1, 900, 5), Row(1, 1200, 7), Row(2, 100, 3)}};
  EXPECT_EQ(AddMovesConfig::GetAddMovesData(1), Row(1, 1200, 7));
  EXPECT_EQ(AddMovesConfig::GetAddMovesData(3), AddMovesConfigData{});
  EXPECT_FALSE(AddMovesConfig::GetAddMovesData(3).IsOffer());
  AddMovesConfig::addMovesConfig.reset();
}

TEST(AddMovesConfig, TheShippedTableOffersTheFirstContinues) {
  engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/resources");
  AddMovesConfig::Load();
  for (int id = 1; id <= 3; ++id) EXPECT_TRUE(AddMovesConfig::GetAddMovesData(id).IsOffer()) << id;
  AddMovesConfig::addMovesConfig.reset();
  // The resource root is shared by the whole program, so it is cleared again along with the table.
  engine::Resources::SetRoot({});
}

TEST_F(GameLoseDlgTest, TheFirstLossOffersTheFirstRowAndShowsTheTargetsLeft) {
  RunOutOfMoves();
  ASSERT_TRUE(Showing(DialogType::GameLoseDlg));
  EXPECT_EQ(lose().MoveCount->text(), "+5");
  EXPECT_EQ(lose().GlodNum->text(), "900");
  // Row 1 gives moves and no bonus piece, so there is nothing for the plus mark to join.
  EXPECT_FALSE(lose().Plus->activeSelf());
  EXPECT_EQ(lose().totalGold->text(), "5000");
  ASSERT_EQ(lose().target.size(), 1u);
  EXPECT_EQ(lose().target[0]->transform().parent(), lose().Grid_.get());
  EXPECT_EQ(lose().target[0]->GetComponentInChildren<engine::Text>()->text(), "3");
}

TEST_F(GameLoseDlgTest, ContinuingPaysAddsTheMovesAndGivesInputBackAtOnce) {
  RunOutOfMoves();
  opened->Clear();
  lose().BtnConfirmClicked();
  SettleAnimations();
  EXPECT_FALSE(Showing(DialogType::GameLoseDlg));
  // 5000 - 900 leaves 4100. The limit grows from 20 to 25 with 20 moves already used, which leaves
  // the 5 on the counter. With no bombs to place, input comes back without a wait.
  EXPECT_EQ(record().coin, 4100);
  EXPECT_EQ(logic().levelData.move, 25);
  EXPECT_EQ(display().moveText->text(), "5");
  EXPECT_EQ(record().boosterPurchaseData[6], 1);
  EXPECT_TRUE(GlobalVariables::UseAddStep) << "the win of this level sends no report";
  EXPECT_EQ(EventCount("butItem"), 1);
  EXPECT_EQ(EventCount("useItem"), 1);
  EXPECT_EQ(InputSent(true), 1);
}

TEST_F(GameLoseDlgTest, AnAreaBombOfferShowsOnlyItsIconPlacesOneAndGivesInputAfterASecond) {
  logic().continueNum = 1;  // the second loss takes row 2
  RunOutOfMoves();
  EXPECT_TRUE(lose().AreaBomb->activeSelf());
  EXPECT_FALSE(lose().Plus->activeSelf()) << "the plus mark goes with bees, crowns and rockets only";
  EXPECT_FALSE(lose().FlyBomb->activeSelf());
  opened->Clear();
  lose().BtnConfirmClicked();
  // Counted before any frame is stepped: the bomb is on the board as soon as the purchase is made,
  // and only the input waits.
  EXPECT_EQ(Bombs(static_cast<int>(ElementType::AreaBomb)), 1);
  // The two steps bracket the one-second wait: no input message by 0.9 s, one by 1.1 s.
  Step(static_cast<int>(0.9f / kDt), kDt);
  EXPECT_EQ(InputSent(true), 0);
  Step(static_cast<int>(0.2f / kDt), kDt);
  EXPECT_EQ(InputSent(true), 1);
}

TEST_F(GameLoseDlgTest, PayingTheExactPriceLeavesNothingAndReportsTheEmptyPurseOncePerPlayer) {
  record().coin = 900;
  RunOutOfMoves();
  lose().BtnConfirmClicked();
  EXPECT_EQ(record().coin, 0);
  EXPECT_EQ(EventCount("NoGoldLevel"), 1);
  EXPECT_TRUE(record().NoGoldLevelSend);
  // Out of moves again and paid again (with coins found meanwhile): no second report.
  record().coin = 1900;
  RunOutOfMoves();
  lose().BtnConfirmClicked();
  EXPECT_EQ(record().coin, 0);
  EXPECT_EQ(EventCount("NoGoldLevel"), 1);
}

TEST_F(GameLoseDlgTest, TooFewCoinsOpenTheShopAndTheScreenStays) {
  // One coin short of row 1, the closest refusal there is. No coins are taken and the limit stays
  // at 20.
  record().coin = 899;
  RunOutOfMoves();
  lose().BtnConfirmClicked();
  EXPECT_EQ(record().coin, 899);
  EXPECT_EQ(ShopAskedFrom("BuyInGameSceneMoves"), 1);
  EXPECT_EQ(logic().levelData.move, 20);
}

TEST_F(GameLoseDlgTest, GivingUpOpensTheRetryScreenAndRestartsTheLifeClockOnlyWithFourLives) {
  // Four lives is the state just after the first life of a full stock was lost, so the clock
  // starts from this defeat. With two lives a refill is already under way and 1234 must survive.
  const struct {
    int lives;
    bool restarted;
  } cases[] = {{4, true}, {2, false}};
  // A fixed clock: a second may pass between the restart and the check on a busy machine.
  const int64_t now = engine::WallClock::UtcTicks();
  engine::WallClock::SetOverride([now] { return now; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lives);
    record().life = c.lives;
    record().lifeConsumeTime = 1234;
    RunOutOfMoves();
    opened->Clear();
    lose().BtnCloseClicked();
    SettleAnimations();
    EXPECT_EQ(Opened(DialogType::EnterGameDlg), 1);
    EXPECT_FALSE(Showing(DialogType::GameLoseDlg));
    EXPECT_EQ(record().lifeConsumeTime == 1234, !c.restarted);
    if (c.restarted) {
      EXPECT_EQ(record().lifeConsumeTime, LifeManager::LocalSeconds());
    }
    // Clears the retry screen, so that the next case waits for a new loss.
    manager().CloseAllDialogs();
    SettleAnimations();
  }
  engine::WallClock::SetOverride({});
}

TEST_F(GameLoseDlgTest, AContinueWithoutAnOfferShowsOnlyGivingUpAndTheLevelEnds) {
  logic().continueNum = 2;  // no row 3
  RunOutOfMoves();
  EXPECT_FALSE(lose().offerRow->activeSelf());
  EXPECT_FALSE(lose().confirmBtn->gameObject().activeSelf());
  lose().BtnConfirmClicked();  // even if it were reached: nothing is sold, nothing hangs
  EXPECT_EQ(record().coin, 5000);
  EXPECT_EQ(logic().levelData.move, 20);
  EXPECT_TRUE(Showing(DialogType::GameLoseDlg));
  // Calls the back key's message handler directly. With no offer to accept, this is how the player
  // leaves, and it must lead to the retry screen like the close button.
  lose().PressEsc(MessageDispatcherType::PressEsc, {});
  SettleAnimations();
  EXPECT_EQ(Opened(DialogType::EnterGameDlg), 1) << "the back key gives up";
}

}  // namespace
}  // namespace game
