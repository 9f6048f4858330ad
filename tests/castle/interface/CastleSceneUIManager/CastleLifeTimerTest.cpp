// The castle display's life count, life timer (in English unless a test says otherwise) and
// unlimited-lives badge.
#include <gtest/gtest.h>

#include <string>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/text/LanguageConfig.h"
#include "engine/loop/WallClock.h"
#include "progression/LifeManager.h"
#include "support/CastleDialogScene.h"

namespace {

using engine::WallClock;

// Noon UTC, which the fixture's offset of -300 minutes turns into 07:00 local time on the same
// day.
constexpr int64_t kNowUnix = 1'798'372'800;

class CastleLifeTimer : public testing_support::CastleDialogScene {
 protected:
  // The five-hour offset keeps the two time bases 18,000 seconds apart. The unlimited-lives test
  // stores Unix seconds and NextLifeIn stores local seconds, so a mix-up shows at once.
  CastleLifeTimer() {
    WallClock::SetTimeZoneOffset(std::chrono::minutes(-300));
    WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNowUnix); });
    castle->lifeText = &engine::GameObject::Create("LifeText").AddComponent<engine::Text>();
    castle->lifeRecoveTimeText = &engine::GameObject::Create("LifeTime").AddComponent<engine::Text>();
    castle->unlimitLifeImage = &engine::GameObject::Create("Badge").AddComponent<engine::Image>();
    game::LanguageConfig::SetCurrentLanguage(engine::SystemLanguage::English);
  }
  // The clock settings are static and would otherwise carry over into later tests.
  ~CastleLifeTimer() override {
    WallClock::SetOverride({});
    WallClock::SetTimeZoneOffset(std::nullopt);
  }

  // Lives below full with the next life due in `seconds`.
  void NextLifeIn(int64_t seconds) {
    record().life = 3;
    // A life takes 1800 seconds, so the start is set back by the part already served: with 600
    // seconds to go it lies 1200 seconds in the past.
    record().lifeConsumeTime = game::LifeManager::LocalSeconds() + seconds - 1800;
  }
  std::string Timer() const { return castle->lifeRecoveTimeText->text(); }
};

struct TimerCase {
  int64_t seconds;
  const char* text;
};

class CastleLifeTimerTexts : public CastleLifeTimer, public testing::WithParamInterface<TimerCase> {};

// The period began 100 seconds ago and lasts the case's seconds plus 100, which leaves exactly the
// case's seconds. The count is set to "3" first so that an empty text proves the update cleared
// it.
TEST_P(CastleLifeTimerTexts, UnlimitedLivesCountDownToTheirEnd) {
  record().unlimitedLife = true;
  record().unlimitedLifeStartTM = kNowUnix - 100;
  record().unlimitedLifeTM = GetParam().seconds + 100;
  castle->lifeText->SetText("3");
  castle->UpdateTimeText();
  EXPECT_EQ(Timer(), GetParam().text);
  EXPECT_EQ(castle->lifeText->text(), "");
  EXPECT_TRUE(castle->unlimitLifeImage->gameObject().activeSelf());
}

// From 3600 seconds up the text is hours and minutes, below that minutes and seconds: 7500 gives
// 02:05 and 59 gives 00:59. 360,000 seconds shows that hours run past 24 and past two digits.
INSTANTIATE_TEST_SUITE_P(Texts, CastleLifeTimerTexts,
                         testing::Values(TimerCase{3600, "01:00"}, TimerCase{3599, "59:59"},
                                         TimerCase{59, "00:59"}, TimerCase{360'000, "100:00"},
                                         TimerCase{7500, "02:05"}, TimerCase{0, "Full"}));

TEST_F(CastleLifeTimer, TheNextLifeIsTimedOnTheLocalClock) {
  NextLifeIn(1799);
  castle->UpdateTimeText();
  EXPECT_EQ(Timer(), "29:59");
  EXPECT_FALSE(castle->unlimitLifeImage->gameObject().activeSelf());
  NextLifeIn(0);
  castle->UpdateTimeText();
  EXPECT_EQ(Timer(), "Full");
}

TEST_F(CastleLifeTimer, FullLivesReadFull) {
  record().life = 5;
  record().lifeConsumeTime = -1;
  castle->UpdateTimeText();
  EXPECT_EQ(Timer(), "Full");
}

TEST_F(CastleLifeTimer, FullLivesReadFullInPersianInThePersianInterface) {
  game::LanguageConfig::SetCurrentLanguage(engine::SystemLanguage::Unknown);
  record().life = 5;
  record().lifeConsumeTime = -1;
  castle->UpdateTimeText();
  EXPECT_EQ(Timer(), "پر");
  NextLifeIn(90);
  castle->UpdateTimeText();
  EXPECT_EQ(Timer(), "01:30");
}

// Three lives with a start of -1 have no countdown to show, so the second update leaves the 10:00
// from the first. With five lives the same -1 reads "Full".
TEST_F(CastleLifeTimer, WithoutAClockTheTextKeepsItsLastValue) {
  NextLifeIn(600);
  castle->UpdateTimeText();
  record().lifeConsumeTime = -1;
  castle->UpdateTimeText();
  EXPECT_EQ(Timer(), "10:00");
}

// UpdateTimeText is not called here: AddUserLife itself has to reach the display.
TEST_F(CastleLifeTimer, ALifeChangeRewritesTheCount) {
  record().life = 2;
  record().lifeConsumeTime = game::LifeManager::LocalSeconds();
  game::LifeManager::AddUserLife(1, true);
  EXPECT_EQ(castle->lifeText->text(), "3");
}

}  // namespace
