// The castle's sale button on an injected clock: shown while a sale runs online with the store
// ready, "saleActivated" once per sale, the countdown and the sale's end.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/Recorder.h"
#include "castle/CastleSceneUIManager.h"
#include "core/UserDataManager.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/LifeManager.h"
#include "support/EngineFixture.h"
#include "support/OnlineFakes.h"

namespace {

using engine::WallClock;

// Each test its own day: the report is once per sale for the whole run.
int64_t kNowUnix = 1'700'000'000;

// Puts a sale button and its countdown text on a castle display whose clock the tests move by
// hand. A test writes a sale into the record, calls Step so that the display reacts, and then
// reads the button, the text, the record or the recorded events. The clock and a fresh record are
// in place before the display is created.
class SaleButton : public testing_support::EngineFixture {
 protected:
  SaleButton() {
    // 1,000,000 s is more than 11 days, well beyond the 90,000 s that one test adds, so sales of
    // different tests never start at the same second.
    kNowUnix += 1'000'000;
    WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix); });
    game::UserDataManager::Reset();
    game::UserDataManager::Instance().SetUserData(game::UserData{});
    display = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
    engine::GameObject& sale = engine::GameObject::Create("saleBtn", &display->transform());
    display->saleBtn = &sale.AddComponent<engine::Button>();
    display->SaleTimeText = &engine::GameObject::Create("SaleTimeText").AddComponent<engine::Text>();
    // Comes last, so that events from an earlier test or from the setup are not counted by Sent.
    analytics::Recorder::Main().Clear();
  }
  ~SaleButton() override {
    game::UserDataManager::Reset();
    WallClock::SetOverride({});
  }
  static void StartSale(int64_t length) {
    game::UserData& r = game::UserDataManager::Instance().userData();
    r.isSaling = true;
    // Taken from the overridden clock, so a test that moves the clock must do so before it starts
    // a sale.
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

TEST_F(SaleButton, SaleActivatedGoesOutOncePerSale) {
  StartSale(3600);
  // Many frames pass but the clock stands still. The event must still go out once and not per
  // frame, and the countdown must stay at the full hour.
  Step(600);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Sent("saleActivated"), 1);
  EXPECT_EQ(display->SaleTimeText->text(), "01:00:00");
  // A new sale later is reported again.
  WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix + 90'000); });
  StartSale(3600);
  Step(10);
  EXPECT_EQ(Sent("saleActivated"), 2);
}

TEST_F(SaleButton, OfflineTheButtonHidesWhileTheSaleTimeGoesOn) {
  StartSale(10);
  Step();
  EXPECT_TRUE(Shown());
  testing_support::OnlineWorld::SetInternet(false);
  Step();
  EXPECT_FALSE(Shown());
  // 20 s into a sale of 10 s: it ran out while the connection was down, so coming back online ends
  // it and does not bring the button back.
  WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix + 20); });
  testing_support::OnlineWorld::SetInternet(true);
  Step();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(game::UserDataManager::Instance().userData().isSaling);
}

TEST_F(SaleButton, TheLastSecondShowsThenTheSaleEnds) {
  StartSale(1);
  Step();
  EXPECT_EQ(display->SaleTimeText->text(), "00:00:01");
  // One second after the start nothing is left of a sale of length 1, so the end already counts as
  // over. At 0 s the text was still 00:00:01.
  WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix + 1); });
  Step();
  const game::UserData& r = game::UserDataManager::Instance().userData();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(r.isSaling);
  // Both times go back to -1, the mark for no sale, together with the flag.
  EXPECT_EQ(r.SaleTM, -1);
  EXPECT_EQ(r.SaleStartTM, -1);
}

}  // namespace
