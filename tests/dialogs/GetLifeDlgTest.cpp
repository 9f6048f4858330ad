// The lives dialog: its layout for the lives held, its countdown and the coin refill.
#include "dialogs/GetLifeDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/Recorder.h"
#include "core/text/LocalizationText.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/loop/WallClock.h"
#include "progression/LifeManager.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::WallClock;
using game::DialogType;
using game::GetLifeDlg;
using game::UserDataManager;

// Opens the lives dialog on a prepared user record and checks its layout, countdown text and paid
// refill. The wall clock is pinned to this second, so the countdown texts can be compared exactly.
// Each test writes lives, coins and times into the record first and opens the dialog after,
// because the layout is checked right after opening. The record, clock and analytics recorder are
// process-wide, so the fixture sets them up before each test.
constexpr int64_t kNowUnix = 1'798'372'800;

class GetLife : public testing_support::DialogScene {
 protected:
  // Clock and record are set before the dialog is created, so nothing it reads comes from an
  // earlier test. The old dialog is destroyed before its template is registered and a new one
  // created.
  GetLife() {
    // With a zone one hour off, local and Unix time differ by 3600 seconds, so mixing the two can
    // show up in the countdown texts.
    WallClock::SetTimeZoneOffset(std::chrono::minutes(60));
    WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix); });
    UserDataManager::Reset();
    UserDataManager::Instance().SetUserData(game::UserData{});
    UserDataManager::Instance().InitDesEncrypt({});
    engine::GameObject::Create("InitGame").AddComponent<game::UpdateManager>();
    // This dialog's own template in place of the empty panel made for its kind.
    manager().DestroyDialog(DialogType::GetLifeDlg);
    GetLifeDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::GetLifeDlg);
    // Comes last, so events from the set-up do not enter the exact list the refill test expects.
    analytics::Recorder::Main().Clear();
  }
  // Clears the static refresh callback, which would otherwise outlive this test's dialog. Pending
  // saves are waited for before the record is reset and while the data directory still exists,
  // since members are destroyed after this body.
  ~GetLife() override {
    game::LifeManager::refreshLifeDialog = nullptr;
    UserDataManager::Instance().WaitForSaves();
    UserDataManager::Reset();
    WallClock::SetOverride({});
    WallClock::SetTimeZoneOffset(std::nullopt);
  }

  static game::UserData& record() { return UserDataManager::Instance().userData(); }
  static GetLifeDlg& dlg() {
    GetLifeDlg* d = GetLifeDlg::Instance();
    EXPECT_NE(d, nullptr);
    return *d;
  }
  void Open() { ShowSettled(DialogType::GetLifeDlg); }
  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const analytics::Event& e : analytics::Recorder::Main().Events()) names.push_back(e.name);
    return names;
  }

  // As a member it is built before the constructor body and removed after the destructor body, so
  // it covers the whole life of the record.
  testing_support::ScopedDataDir dataDir;
};

TEST_F(GetLife, NoLifeOffersTheRefillBesideTheAskButton) {
  record().life = 0;
  record().lifeConsumeTime = game::LifeManager::LocalSeconds();
  Open();
  EXPECT_TRUE(dlg().buyLifeBtn->gameObject().activeSelf());
  EXPECT_EQ(dlg().downContent->KeyString, "GetLifeDlg_AskOrBuyLives");
  // The two buttons stand mirrored about the centre: their x positions are equal with opposite
  // signs.
  EXPECT_FLOAT_EQ(dlg().askForLifeBtn->transform().localPosition().x,
                  -dlg().buyLifeBtn->transform().localPosition().x);
  EXPECT_EQ(dlg().HeartNum->text(), "0");
}

TEST_F(GetLife, SomeLivesHideTheRefillAndCentreTheAskButton) {
  record().life = 2;
  // The life was used 600 seconds ago and 20:00 is left, which is 1200 seconds, so one life takes
  // 1800 seconds to come back.
  record().lifeConsumeTime = game::LifeManager::LocalSeconds() - 600;
  Open();
  EXPECT_FALSE(dlg().buyLifeBtn->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(dlg().askForLifeBtn->transform().localPosition().x, 0.0f);
  EXPECT_EQ(dlg().upContent->KeyString, "GetLifeDlg_TimeToNextLife");
  EXPECT_EQ(dlg().timeContent->text(), "20:00");
}

TEST_F(GetLife, UnlimitedLivesShowTheMarkAndTheirEnd) {
  record().life = 3;
  record().unlimitedLife = true;
  record().unlimitedLifeStartTM = kNowUnix;
  // 172,000 seconds are 47 hours, 46 minutes and 40 seconds. The text 47:46 is therefore hours and
  // minutes with the seconds dropped, unlike the minutes and seconds of the normal countdown.
  record().unlimitedLifeTM = 172'000;
  Open();
  EXPECT_TRUE(dlg().wuxian->activeSelf());
  EXPECT_FALSE(dlg().HeartNum->gameObject().activeSelf());
  EXPECT_EQ(dlg().upContent->KeyString, "GetLifeDlg_UnlimitedLives");
  EXPECT_EQ(dlg().timeContent->text(), "47:46");
}

TEST_F(GetLife, TooFewCoinsSpendNothing) {
  record().life = 0;
  // One coin below the price: the refill test goes from 1000 to 100 coins, so a refill costs 900.
  record().coin = 899;
  record().lifeConsumeTime = game::LifeManager::LocalSeconds();
  Open();
  dlg().BuyLifeBtnClicked();
  EXPECT_EQ(record().coin, 899);
  EXPECT_EQ(record().life, 0);
}

TEST_F(GetLife, ARefillCountsTheHeartUpAndCloses) {
  record().life = 0;
  record().coin = 1000;
  record().scrollNum = 10;
  record().level = 17;
  record().lifeConsumeTime = game::LifeManager::LocalSeconds();
  Open();
  // Forgets the changes made so far, so the coin and life entries checked below come from the
  // refill.
  UserDataManager::Instance().ClearChanges();
  dlg().BuyLifeBtnClicked();
  // The record has its final values straight after the click, while the heart label still has to
  // count up. The animation does not drive the stored number.
  EXPECT_EQ(record().coin, 100);
  EXPECT_EQ(record().life, 5);
  EXPECT_TRUE(UserDataManager::Instance().GetChanges().count("coin"));
  EXPECT_TRUE(UserDataManager::Instance().GetChanges().count("life"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"butItem", "useItem", "NoGoldLevel", "NoGoldLevelCalculate"}));
  EXPECT_TRUE(record().NoGoldLevelSend);
  std::vector<std::string> shown;
  // Forty steps of a thirtieth of a second cover about 1.3 seconds. Each text is kept once when it
  // changes, so a skipped number or a step backwards would break the expected 1 to 5.
  for (int frame = 0; frame < 40; ++frame) {
    Step(1, 1.0f / 30.0f);
    const std::string heart = dlg().HeartNum->text();
    if (heart == "0") continue;  // before the first step
    if (shown.empty() || shown.back() != heart) shown.push_back(heart);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  SettleAnimations();
  // The test never closes the dialog itself, so it must have closed on its own after the count.
  EXPECT_FALSE(dlg().isOpenning);
}

}  // namespace
