// Lives coming back on the local clock, the end of unlimited lives and the countdown and timer
// texts.
#include "progression/LifeManager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/WallClock.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "support/TextTables.h"

namespace {

using engine::WallClock;
using game::LifeManager;
using game::MessageDispatcherType;
using game::UserDataManager;

// A fixed start keeps the tests away from the real time, so expected times can be exact to the
// second.
constexpr int64_t kStartUnix = 1'798'372'800;

// Each test gets a fresh record, a clock it moves by hand and a counter for the FullHeart message.
// The counter's object outlives scene loads, so counts stay whole in tests that change scene.
class Lives : public testing_support::EngineFixture {
 protected:
  // The one hour offset sets local time apart from Unix time. The lives' clock is kept in
  // LocalSeconds while unlimited lives start at a Unix time, so mixing the two would shift a
  // result by 3600 seconds.
  Lives() {
    WallClock::SetTimeZoneOffset(std::chrono::minutes(60));
    SetUnixNow(kStartUnix);
    UserDataManager::Reset();
    UserDataManager::Instance().SetUserData(game::UserData{});
    UserDataManager::Instance().InitDesEncrypt({});
    bus = &testing_support::BusRecorder::Create({MessageDispatcherType::FullHeart});
    engine::Object::DontDestroyOnLoad(&bus->gameObject());
  }
  // The two hooks are static and may hold lambdas over a finished test's locals, so they are
  // dropped here. Saves are waited for before the record goes and before dataDir, a member, is
  // destroyed after this body. The clock override captures this fixture and must not outlive it.
  ~Lives() override {
    LifeManager::refreshLifeNumberText = nullptr;
    LifeManager::refreshLifeDialog = nullptr;
    UserDataManager::Instance().WaitForSaves();
    UserDataManager::Reset();
    WallClock::SetOverride({});
    WallClock::SetTimeZoneOffset(std::nullopt);
  }

  // The override reads nowUnix on each call, so the clock stands still between calls here however
  // many frames run.
  void SetUnixNow(int64_t unix) {
    nowUnix = unix;
    WallClock::SetOverride([this] { return WallClock::TicksFromUnixSeconds(nowUnix); });
  }
  // Moves the clock on by whole seconds.
  void Advance(int64_t seconds) { SetUnixNow(nowUnix + seconds); }

  static game::UserData& record() { return UserDataManager::Instance().userData(); }

  // The manager on its own object, started; its first frame runs too.
  void StartManager() {
    engine::GameObject& go = engine::GameObject::Create("LifeManager");
    go.AddComponent<LifeManager>();
    engine::Object::DontDestroyOnLoad(&go);
    Step();
  }

  // Lives held with the clock started now; the change set is cleared.
  void HoldLives(int32_t life) {
    record().life = life;
    record().lifeConsumeTime = LifeManager::LocalSeconds();
    // Clearing here means that a later GetChanges shows what the manager wrote, not this setup.
    UserDataManager::Instance().ClearChanges();
  }

  // The scene is registered with an empty builder, as only its name matters here. The step runs a
  // frame after the load, so a test can check the outcome at once.
  static void EnterScene(const std::string& name) {
    engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
    engine::SceneManager::LoadScene(name);
    Step();
  }

  int64_t nowUnix = 0;
  testing_support::BusRecorder* bus = nullptr;
  testing_support::ScopedDataDir dataDir;
};

// A life takes 1800 seconds, so 2700 give one life with 900 left over. The remainder is not
// carried on: the clock restarts at consumed + 2700, not at consumed + 1800.
TEST_F(Lives, OneLifeAfter2700SecondsGivesTwoAndRestartsTheClockAtNow) {
  HoldLives(1);
  const int64_t consumed = record().lifeConsumeTime;
  StartManager();
  Advance(2700);
  Step();
  EXPECT_EQ(record().life, 2);
  EXPECT_EQ(record().lifeConsumeTime, consumed + 2700);
  EXPECT_EQ(bus->Count(MessageDispatcherType::FullHeart), 0);
  const auto changes = UserDataManager::Instance().GetChanges();
  EXPECT_TRUE(changes.count("life"));
  EXPECT_TRUE(changes.count("lifeConsumeTime"));
}

// Checks both sides of the limit: 1799 seconds give nothing, and one more second gives the life.
TEST_F(Lives, NothingComesBackOneSecondEarly) {
  HoldLives(3);
  const int64_t consumed = record().lifeConsumeTime;
  StartManager();
  Advance(1799);
  Step();
  EXPECT_EQ(record().life, 3);
  Advance(1);
  Step();
  EXPECT_EQ(record().life, 4);
  EXPECT_EQ(record().lifeConsumeTime, consumed + 1800);
}

// 5400 / 1800 = 3 lives, which takes 2 to the full 5. A full count stops the clock, stored as -1.
// Three frames run so that a message repeated on each frame would show up in the count.
TEST_F(Lives, TwoLivesAfter5400SecondsFillUpWithOneFullHeart) {
  HoldLives(2);
  StartManager();
  Advance(5400);
  Step(3);
  EXPECT_EQ(record().life, 5);
  EXPECT_EQ(record().lifeConsumeTime, -1);
  EXPECT_EQ(bus->Count(MessageDispatcherType::FullHeart), 1);
}

// The life is due after 1800 seconds, but in GameScene neither the count nor the clock changes.
// The stored time is kept, so the life arrives on the first frame in CastleScene without a new
// wait.
TEST_F(Lives, NoLifeTowardsTheFullCountWhileALevelIsPlayed) {
  HoldLives(4);
  const int64_t consumed = record().lifeConsumeTime;
  StartManager();
  EnterScene("GameScene");
  Advance(1800);
  Step(3);
  EXPECT_EQ(record().life, 4);
  EXPECT_EQ(record().lifeConsumeTime, consumed);
  EnterScene("CastleScene");
  EXPECT_EQ(record().life, 5);
  EXPECT_EQ(bus->Count(MessageDispatcherType::FullHeart), 1);
}

// The lives' clock keeps running under the unlimited period. At 3600 seconds one frame ends the
// period, and the next finds 3600 / 1800 = 2 lives due and goes from 1 to 3.
TEST_F(Lives, UnlimitedLivesHoldBackRecoveryUntilTheyEnd) {
  HoldLives(1);
  record().unlimitedLife = true;
  record().unlimitedLifeStartTM = nowUnix;
  record().unlimitedLifeTM = 3600;
  StartManager();
  Advance(3599);
  Step();
  EXPECT_EQ(record().life, 1);
  EXPECT_TRUE(record().unlimitedLife);
  Advance(1);
  Step();
  EXPECT_FALSE(record().unlimitedLife);
  EXPECT_EQ(record().unlimitedLifeTM, -1);
  EXPECT_EQ(record().unlimitedLifeStartTM, -1);
  EXPECT_EQ(record().life, 1);  // the period's end takes its own frame
  EXPECT_TRUE(UserDataManager::Instance().GetChanges().count("unlimitedLife"));
  Step();
  EXPECT_EQ(record().life, 3);  // both lives due over the hour at once
}

// With -1 there is no time to count from, so a count below full is filled at once instead of
// waiting without end.
TEST_F(Lives, AStartWithoutAClockFillsTheLives) {
  record().life = 2;
  record().lifeConsumeTime = -1;
  StartManager();
  EXPECT_EQ(record().life, 5);
}

// No manager is started: AddUserLife is static and works on the record alone. 1 - 3 is held at 0
// and 0 + 9 at 5, and reaching 5 also stops the clock and sends the message.
TEST_F(Lives, AddingKeepsTheCountWithinZeroAndFull) {
  HoldLives(1);
  LifeManager::AddUserLife(-3, false);
  EXPECT_EQ(record().life, 0);
  LifeManager::AddUserLife(9, false);
  EXPECT_EQ(record().life, 5);
  EXPECT_EQ(record().lifeConsumeTime, -1);
  EXPECT_EQ(bus->Count(MessageDispatcherType::FullHeart), 1);
  // 5 + INT32_MAX does not fit in 32 bits, so the limit has to be applied without first forming
  // that sum in an int32_t.
  LifeManager::AddUserLife(INT32_MAX, false);  // no wrap
  EXPECT_EQ(record().life, 5);
}

TEST_F(Lives, ChangesRefreshTheRegisteredViews) {
  int castle = 0;
  int dialog = 0;
  // The hooks count into locals by reference, so they are valid only within this test. One added
  // life must call each of them once.
  LifeManager::refreshLifeNumberText = [&] { ++castle; };
  LifeManager::refreshLifeDialog = [&] { ++dialog; };
  HoldLives(1);
  LifeManager::AddUserLife(1, true);
  EXPECT_EQ(castle, 1);
  EXPECT_EQ(dialog, 1);
}

struct CountdownCase {
  int64_t seconds;
  const char* text;
};

class Countdown : public testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, ReadsAsHoursOrMinutes) {
  EXPECT_EQ(LifeManager::CountdownText(GetParam().seconds), GetParam().text);
}

// From 3600 seconds on the text is hours and minutes, below that minutes and seconds. 7500 is 2
// hours and 300 seconds, so "02:05"; 172'000 is 47 hours and 2800 seconds, so "47:46" with the
// last 40 seconds dropped. Hours do not wrap at 24 and may take three digits. Zero and negative
// values give an empty text.
INSTANTIATE_TEST_SUITE_P(Texts, Countdown,
                         testing::Values(CountdownCase{3600, "01:00"}, CountdownCase{3599, "59:59"},
                                         CountdownCase{59, "00:59"}, CountdownCase{1, "00:01"},
                                         CountdownCase{360'000, "100:00"}, CountdownCase{7500, "02:05"},
                                         CountdownCase{172'000, "47:46"}, CountdownCase{0, ""},
                                         CountdownCase{-5, ""}));

// A timer with no life due reads the word for full lives in the player's language; a running
// one reads its countdown in any language.
TEST(LifeTimerText, FullLivesReadInThePlayersLanguage) {
  testing_support::ScopedTextTables tables{""};
  const struct {
    engine::SystemLanguage language;
    int64_t seconds;
    const char* text;
  } cases[] = {{engine::SystemLanguage::Unknown, 0, "پر"},
               {engine::SystemLanguage::Unknown, -1, "پر"},
               {engine::SystemLanguage::English, 0, "Full"},
               {engine::SystemLanguage::Unknown, 90, "01:30"},
               {engine::SystemLanguage::English, 3600, "01:00"}};
  for (const auto& c : cases) {
    // The language is set before each call because the word for full lives depends on it; the
    // digits of a running timer do not.
    game::LanguageConfig::SetCurrentLanguage(c.language);
    EXPECT_EQ(LifeManager::TimerText(c.seconds), c.text)
        << engine::SystemLanguageName(c.language) << " " << c.seconds;
  }
}

}  // namespace
