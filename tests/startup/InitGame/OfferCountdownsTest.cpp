// The boot object's per-frame countdowns of the bank and combo offers on an injected clock: the
// buttons shown while an offer runs, its time written, and the offer ended when it runs out.
#include <gtest/gtest.h>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/LifeManager.h"
#include "support/BootSceneFixture.h"

namespace {

using engine::WallClock;

// Runs the bank and combo countdowns on a wall clock that moves when a test changes nowUnix. The
// constructor installs the clock, boots to the menu and builds a castle screen with just the two
// buttons and two texts. Each test steps frames and reads the buttons; the countdown tests first
// write an offer's start and length into the user record, then move the clock to its end.
class OfferCountdowns : public testing_support::BootSceneFixture {
 protected:
  OfferCountdowns() {
    // The lambda reads nowUnix at each call, so adding to it takes effect with the next frame.
    WallClock::SetOverride([this] { return WallClock::TicksFromUnixSeconds(nowUnix); });
    Boot();
    EXPECT_TRUE(StepUntilMenu());
    engine::GameObject& go = engine::GameObject::Create("CastleSceneUI");
    // The object stays inactive until its four handles are set, so it does not go live half wired.
    go.SetActive(false);
    castle = &go.AddComponent<game::CastleSceneUIManager>();
    castle->BankBtn = &engine::GameObject::Create("BankBtn", &go.transform()).AddComponent<engine::Button>();
    castle->ComboBtn = &engine::GameObject::Create("ComboBtn", &go.transform()).AddComponent<engine::Button>();
    castle->BankTime = &engine::GameObject::Create("BankTime", &go.transform()).AddComponent<engine::Text>();
    castle->ComboTime = &engine::GameObject::Create("ComboTime", &go.transform()).AddComponent<engine::Text>();
    go.SetActive(true);
  }
  // The override holds a pointer to this fixture and has to be taken out before the fixture is
  // gone.
  ~OfferCountdowns() override { WallClock::SetOverride({}); }
  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  static bool Shown(const engine::Handle<engine::Button>& b) { return b->gameObject().activeSelf(); }

  int64_t nowUnix = 1'800'000'000;
  game::CastleSceneUIManager* castle = nullptr;
};

TEST_F(OfferCountdowns, TheComboButtonCountsDownAndTheComboEndsOnTime) {
  game::UserDataManager::Instance().SetIsComboing(true);
  record().ComboStartTM = game::LifeManager::LocalSeconds();
  // 3661 seconds are 1 hour, 1 minute and 1 second, hence "01:01:01". After 3660 of them one
  // second is left, and the combo ends when the remainder reaches zero.
  record().ComboTM = 3661;
  game::GlobalVariables::SetComboNum(2);
  Step();
  EXPECT_TRUE(Shown(castle->ComboBtn));
  EXPECT_EQ(castle->ComboTime->text(), "01:01:01");
  nowUnix += 3660;
  Step();
  EXPECT_EQ(castle->ComboTime->text(), "00:00:01");
  EXPECT_EQ(game::GlobalVariables::ComboNum(), 2);
  nowUnix += 1;
  Step();
  EXPECT_FALSE(game::UserDataManager::Instance().GetIsComboing());
  EXPECT_EQ(record().ComboTM, -1);
  EXPECT_EQ(game::GlobalVariables::ComboNum(), 0);
  EXPECT_FALSE(Shown(castle->ComboBtn));
}

TEST_F(OfferCountdowns, AnEndedBankOfferKeepsItsButtonUntilTheCoinsHaveArrived) {
  game::UserDataManager::Instance().SetIsBanking(true);
  record().BankSaleStartTM = game::LifeManager::LocalSeconds();
  // 90000 seconds are one day and one hour (86400 + 3600), and the text shows just the whole day.
  record().BankSaleTM = 90000;
  Step();
  EXPECT_TRUE(Shown(castle->BankBtn));
  EXPECT_EQ(castle->BankTime->text(), "1 Days");
  // Set before the clock passes the end, so the offer runs out while the collection delay is still
  // above zero.
  castle->BankCollectDelay = 2.02f;
  nowUnix += 90000;
  Step(3);
  EXPECT_FALSE(game::UserDataManager::Instance().GetIsBanking());
  EXPECT_EQ(record().BankSaleTM, -1);
  EXPECT_TRUE(Shown(castle->BankBtn)) << "the collection is still flying";
  castle->BankCollectDelay = 0.0f;
  Step();
  EXPECT_FALSE(Shown(castle->BankBtn));
}

TEST_F(OfferCountdowns, WithoutARunningOfferItsButtonIsHidden) {
  // Both buttons are switched on by hand first, so finding them hidden proves that the frame did
  // it.
  castle->BankBtn->gameObject().SetActive(true);
  castle->ComboBtn->gameObject().SetActive(true);
  Step();
  EXPECT_FALSE(Shown(castle->BankBtn));
  EXPECT_FALSE(Shown(castle->ComboBtn));
}

}  // namespace
