// The end of an unlimited-lives period and the rewriting of older start stamps.
#include "core/record/UnlimitedLifeUtility.h"

#include <gtest/gtest.h>

#include "core/record/UserData.h"
#include "engine/loop/WallClock.h"

namespace {

using engine::WallClock;
using game::UnlimitedLifeUtility;
using game::UserData;

constexpr int64_t kNow = 1'798'372'800;  // Unix seconds

// Each test runs with the clock pinned to kNow, so elapsed time is exact. The destructor's empty
// function removes the override, which would otherwise carry over into later tests.
class UnlimitedLife : public testing::Test {
 protected:
  UnlimitedLife() {
    WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(kNow); });
  }
  ~UnlimitedLife() override { WallClock::SetOverride({}); }

  static UserData Running(int64_t length, int64_t start) {
    UserData d;
    d.unlimitedLife = true;
    d.unlimitedLifeTM = length;
    d.unlimitedLifeStartTM = start;
    return d;
  }

  static bool Cleared(const UserData& d) {
    return !d.unlimitedLife && d.unlimitedLifeTM == -1 && d.unlimitedLifeStartTM == -1;
  }
};

TEST_F(UnlimitedLife, NothingWithoutARecordOrAPeriod) {
  EXPECT_FALSE(UnlimitedLifeUtility::EnforceExpiry(nullptr));
  UserData off = Running(3600, kNow);
  off.unlimitedLife = false;
  const UserData before = off;
  EXPECT_FALSE(UnlimitedLifeUtility::EnforceExpiry(&off));
  EXPECT_EQ(off, before);
}

// With 3599 of 3600 seconds gone, one is left. EnforceExpiry returns false because it changed
// nothing; rewriting or clearing the record gives true.
TEST_F(UnlimitedLife, ARunningUnixPeriodIsLeftAlone) {
  UserData d = Running(3600, kNow - 3599);
  const UserData before = d;
  EXPECT_FALSE(UnlimitedLifeUtility::EnforceExpiry(&d));
  EXPECT_EQ(d, before);
}

TEST_F(UnlimitedLife, ARunningOlderStartBecomesUnixSeconds) {
  // An older start is larger by SecondsBeforeUnixEpoch. Taking that off gives kNow - 100, so 3500
  // seconds remain and the length stays as it was.
  UserData d = Running(3600, kNow - 100 + UnlimitedLifeUtility::SecondsBeforeUnixEpoch);
  EXPECT_TRUE(UnlimitedLifeUtility::EnforceExpiry(&d));
  EXPECT_TRUE(d.unlimitedLife);
  EXPECT_EQ(d.unlimitedLifeStartTM, kNow - 100);
  EXPECT_EQ(d.unlimitedLifeTM, 3600);
}

TEST_F(UnlimitedLife, AnEndedOrBrokenPeriodIsCleared) {
  // In the first case elapsed time equals the length, which already counts as ended. A zero
  // length, a zero start and a set flag over -1, -1 are cleared too.
  const UserData cases[] = {
      Running(3600, kNow - 3600),                                               // no time left
      Running(3600, kNow - 7200 + UnlimitedLifeUtility::SecondsBeforeUnixEpoch),  // older, ended
      Running(0, kNow),
      Running(3600, 0),
      Running(-1, -1),
  };
  for (UserData d : cases) {
    EXPECT_TRUE(UnlimitedLifeUtility::EnforceExpiry(&d));
    EXPECT_TRUE(Cleared(d));
  }
}

}  // namespace

namespace {

TEST(UnlimitedLifeOlderStamp, ARunningStartFromYearOneIsRewrittenAsUnixSeconds) {
  WallClock::SetOverride([] { return WallClock::TicksFromUnixSeconds(1'764'403'200 + 10); });
  UserData d;
  d.unlimitedLife = true;
  d.unlimitedLifeTM = 3600;
  // Written out as a number to check the offset without using the constant: 63'900'000'000 -
  // 62'135'596'800 = 1'764'403'200, ten seconds before the pinned clock.
  d.unlimitedLifeStartTM = 63'900'000'000;
  EXPECT_TRUE(UnlimitedLifeUtility::EnforceExpiry(&d));
  EXPECT_EQ(d.unlimitedLifeStartTM, 1'764'403'200);
  EXPECT_TRUE(d.unlimitedLife);
  // There is no fixture here, so the test has to drop the override itself.
  WallClock::SetOverride({});
}

}  // namespace
