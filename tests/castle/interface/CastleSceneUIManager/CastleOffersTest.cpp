// The castle's sale button on an injected clock: shown while a sale runs online with the store
// ready, "saleActivated" once per sale, the countdown and the sale's end.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/Recorder.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/LifeManager.h"
#include "support/EngineFixture.h"
#include "support/OnlineFakes.h"
#include "support/ScopedTuning.h"
#include "core/app/GlobalVariables.h"

namespace {

using engine::WallClock;

// Each test its own day: the report is once per sale for the whole run.
int64_t kNowUnix = 1'700'000'000;

// Drives the sale button through whole engine frames. The tests change only the record, the
// connection and the clock, then step and read the button, its text and the recorded events.
class SaleButton : public testing_support::EngineFixture {
 protected:
  SaleButton() {
    // The step of 1,000,000 seconds is far longer than the 90,000 a test moves ahead by itself, so
    // no two tests share a sale start. The clock lambda reads the variable at each call and
    // follows the change.
    kNowUnix += 1'000'000;
    WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix); });
    game::UserDataManager::Reset();
    game::UserDataManager::Instance().SetUserData(game::UserData{});
    display = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
    engine::GameObject& sale = engine::GameObject::Create("saleBtn", &display->transform());
    display->saleBtn = &sale.AddComponent<engine::Button>();
    display->SaleTimeText = &engine::GameObject::Create("SaleTimeText").AddComponent<engine::Text>();
    analytics::Recorder::Main().Clear();
  }
  ~SaleButton() override {
    game::UserDataManager::Reset();
    WallClock::SetOverride({});
  }
  // The start is taken from the clock in force at the call, so a test that wants a later sale must
  // move the clock first.
  static void StartSale(int64_t length) {
    game::UserData& r = game::UserDataManager::Instance().userData();
    r.isSaling = true;
    r.SaleStartTM = game::LifeManager::LocalSeconds();
    r.SaleTM = length;
  }
  static int Sent(const std::string& name) {
    const auto events = analytics::Recorder::Main().Events();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
  }
  bool Shown() const { return display->saleBtn->gameObject().activeSelf(); }

  testing_support::OnlineWorld online;
  game::CastleSceneUIManager* display = nullptr;
};

// The wall clock stands still while 600 frames run, so the countdown stays at 01:00:00 and any
// repeated report would come from the frames alone.
TEST_F(SaleButton, SaleActivatedGoesOutOncePerSale) {
  StartSale(3600);
  Step(600);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Sent("saleActivated"), 1);
  EXPECT_EQ(display->SaleTimeText->text(), "01:00:00");
  // A new sale later is reported again.
  WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix + 90'000); });
  // 90,000 seconds later the first sale of 3600 seconds is long over, and the new one gets a
  // different start, which makes it count as another sale.
  StartSale(3600);
  Step(10);
  EXPECT_EQ(Sent("saleActivated"), 2);
}

// The sale lasts 10 seconds and the clock jumps 20 while the connection is down. Back online, the
// button must stay hidden and the record must close the sale, so time spent offline is not added
// to it.
TEST_F(SaleButton, OfflineTheButtonHidesWhileTheSaleTimeGoesOn) {
  StartSale(10);
  Step();
  EXPECT_TRUE(Shown());
  testing_support::OnlineWorld::SetInternet(false);
  Step();
  EXPECT_FALSE(Shown());
  WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix + 20); });
  testing_support::OnlineWorld::SetInternet(true);
  Step();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(game::UserDataManager::Instance().userData().isSaling);
}

// With a length of 1, no time passed leaves one second to show. One second later nothing is left,
// and that same frame hides the button and sets both stored times to -1.
TEST_F(SaleButton, TheLastSecondShowsThenTheSaleEnds) {
  StartSale(1);
  Step();
  EXPECT_EQ(display->SaleTimeText->text(), "00:00:01");
  WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix + 1); });
  Step();
  const game::UserData& r = game::UserDataManager::Instance().userData();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(r.isSaling);
  EXPECT_EQ(r.SaleTM, -1);
  EXPECT_EQ(r.SaleStartTM, -1);
}

}  // namespace

namespace {

// Serves the OfferChecks tests, which do not derive from SaleButton and so cannot use its member
// of the same name.
int Sent(const std::string& name) {
  const auto events = analytics::Recorder::Main().Events();
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
}

// Calls the offer checks directly, without stepping frames. No clock is injected here, so the
// tests place every stored time relative to Now() and keep clear margins where a second's drift
// could matter.
class OfferChecks : public testing_support::EngineFixture {
 protected:
  // Fixes the levels and the times, in seconds, that the tests count from: cool-downs of 172,800
  // (two days) and offer lengths of 86,400 (one day). The tests pick values just beside them, such
  // as level 24 or 172,801 seconds.
  OfferChecks() {
    game::UserDataManager::Reset();
    game::UserDataManager::Instance().SetUserData(game::UserData{});
    display = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
    tuning->ComboActiveLevel = 25;
    tuning->ComboCDTime = 172800;
    tuning->ComboTime = 86400;
    tuning->SaleActiveLevel = 20;
    tuning->SaleCDTime = 172800;
    tuning->HighUserCheckTime = 86400;
    tuning->BankSaleActiveLevel = 15;
    tuning->BankSaleCDTime = 172800;
    tuning->BankSaleTime = 86400;
    analytics::Recorder::Main().Clear();
  }
  ~OfferChecks() override { game::UserDataManager::Reset(); }
  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  static int64_t Now() { return game::LifeManager::LocalSeconds(); }

  testing_support::ScopedTuning tuning;
  game::CastleSceneUIManager* display = nullptr;
};

TEST_F(OfferChecks, TheComboStartsFirstAtItsLevelThenAfterItsCoolDown) {
  struct Case {
    int shown;
    int level;
    int64_t sinceStart;
    bool due;
  };
  // The first offer needs only level 25, even with a start of this very moment. A later one also
  // needs the cool-down to have passed, so 172,801 seconds is due and 100 is not. A count of -1
  // refuses at any level or wait shown, and level 24 refuses even after a long wait.
  const Case cases[] = {{0, 24, 0, false}, {0, 25, 0, true},       {1, 25, 172801, true},
                        {1, 25, 100, false}, {-1, 30, 999999, false}, {1, 24, 999999, false}};
  for (const Case& c : cases) {
    // A due check writes to the record, so each row starts from a new one.
    record() = game::UserData{};
    record().ComboShowNum = c.shown;
    record().level = c.level;
    record().ComboStartTM = Now() - c.sinceStart;
    EXPECT_EQ(display->CheckShowCombo(), c.due) << c.shown << " " << c.level << " " << c.sinceStart;
    // What follows is what a due check itself writes: the count goes up by one and the offer gets
    // its full length from the tuning.
    if (!c.due) continue;
    EXPECT_EQ(record().ComboShowNum, c.shown + 1);
    EXPECT_TRUE(record().isComboing);
    EXPECT_EQ(record().ComboTM, 86400);
    EXPECT_EQ(game::GlobalVariables::ComboNum(), 0);
  }
}

// Both stored times lie 5000 seconds ahead. Each check refuses and logs the message once, hence
// two lines, and the combo count keeps its value.
TEST_F(OfferChecks, AClockBeforeTheStoredStartRefusesTheChecksAndResetsNothing) {
  record().level = 30;
  record().ComboShowNum = 1;
  record().ComboStartTM = Now() + 5000;
  record().SaleShowTime_L = Now() + 5000;
  EXPECT_FALSE(display->CheckShowCombo());
  EXPECT_FALSE(display->CheckShowSaleDlg());
  EXPECT_EQ(record().ComboShowNum, 1);
  EXPECT_EQ(log.CountContaining("User Changed System time !"), 2u);
}

// The purchase is an hour old, well inside the 86,400 seconds of HighUserCheckTime. Spending 25
// blocks the sale even once the cool-down is over; spending 20 with the same purchase time does
// not, so the limit lies above 20.
TEST_F(OfferChecks, ARecentHighSpenderIsOfferedNoSale) {
  record().level = 30;
  record().moneySpend = 25;
  record().LastBuyTime = Now() - 3600;
  EXPECT_FALSE(display->CheckShowSaleDlg());
  record().SaleShowNum = 2;
  record().SaleShowTime_L = Now() - 999999;
  EXPECT_FALSE(display->CheckShowSaleDlg());
  record().moneySpend = 20;
  EXPECT_TRUE(display->CheckShowSaleDlg());
  record().SaleShowNum = 0;
  EXPECT_TRUE(display->CheckShowSaleDlg());
  EXPECT_FALSE(record().isFreshMan);
}

// Only the first offer empties the bank and sends "bank_activated". The second raises the count to
// 2, leaves the 500 coins alone and sends nothing more, so the event total stays at 1.
TEST_F(OfferChecks, TheFirstBankOfferEmptiesTheBankAndLaterOnesKeepItsCoins) {
  record().level = 15;
  record().BankNum = 300;
  display->CheckBankActive();
  EXPECT_TRUE(record().isBanking);
  EXPECT_EQ(record().BankNum, 0);
  EXPECT_EQ(record().BankSaleShowNum, 1);
  EXPECT_EQ(record().BankSaleTM, 86400);
  EXPECT_EQ(Sent("bank_activated"), 1);
  // The next offer after the cool-down keeps the coins.
  record().isBanking = false;
  record().BankNum = 500;
  // One second past the cool-down of 172,800.
  record().BankSaleStartTM = Now() - 172801;
  display->CheckBankActive();
  EXPECT_TRUE(record().isBanking);
  EXPECT_EQ(record().BankNum, 500);
  EXPECT_EQ(record().BankSaleShowNum, 2);
  EXPECT_EQ(Sent("bank_activated"), 1);
}

// The offer was shown once and began 100 seconds ago, far inside the cool-down, yet is no longer
// running. The check therefore sets the reminder flag instead of starting an offer, and the count
// stays at 1.
TEST_F(OfferChecks, AnEndedBankOfferRemindsOnce) {
  record().level = 15;
  record().BankSaleShowNum = 1;
  record().BankSaleStartTM = Now() - 100;
  record().isBanking = false;
  display->CheckBankActive();
  EXPECT_TRUE(record().isShowBankLastTime);
  EXPECT_FALSE(record().isBanking);
  EXPECT_EQ(record().BankSaleShowNum, 1);
}

}  // namespace
