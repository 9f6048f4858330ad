// Tests of the calendar clock: tick and Unix conversions, date parts, formatting, injected time.
#include "engine/loop/WallClock.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::DateParts;
using engine::DayOfWeek;
using engine::WallClock;

// Checks the calendar clock in two groups. The conversions and the formatting depend only on their
// arguments, so they run as plain or table tests without this fixture. Tests that read the current
// time use the fixture, because they replace the clock source and the time zone offset, which are
// static and shared by the whole process. They set the source first, then compare ticks, Unix
// seconds and date parts derived from it.
class WallClockTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // An override may capture a local variable of its test by reference, so it must not outlive
    // that test.
    WallClock::SetOverride(nullptr);
    WallClock::SetTimeZoneOffset(std::nullopt);
  }
};

// A pair that must convert exactly in both directions, so the ticks have to be whole seconds.
struct UnixCase {
  int64_t unixSeconds;
  int64_t ticks;
};

class UnixConversion : public ::testing::TestWithParam<UnixCase> {};

TEST_P(UnixConversion, BothWays) {
  const auto [unixSeconds, ticks] = GetParam();
  EXPECT_EQ(WallClock::TicksFromUnixSeconds(unixSeconds), ticks);
  EXPECT_EQ(WallClock::UnixSecondsFromTicks(ticks), unixSeconds);
}

// One second is 10,000,000 ticks: 86,400 seconds add 864,000,000,000 to the epoch's count, and -1
// takes off 10,000,000.
INSTANTIATE_TEST_SUITE_P(
    Table, UnixConversion,
    ::testing::Values(UnixCase{0, 621'355'968'000'000'000}, UnixCase{86'400, 621'356'832'000'000'000},
                      UnixCase{1'700'000'000, 638'355'968'000'000'000},
                      UnixCase{-62'135'596'800, 0},  // 0001-01-01
                      UnixCase{-1, 621'355'967'990'000'000}));

TEST(WallClock, UnixSecondsRoundTowardsThePast) {
  // One tick before the epoch already belongs to second -1; division that truncates towards zero
  // would give 0. On the other side, 9,999,999 ticks are still short of a full second.
  EXPECT_EQ(WallClock::UnixSecondsFromTicks(WallClock::kUnixEpochTicks - 1), -1);
  EXPECT_EQ(WallClock::UnixSecondsFromTicks(WallClock::kUnixEpochTicks + 9'999'999), 0);
}

// One moment in three forms. The text has no place for milliseconds, so the row with 500 ms prints
// only its whole seconds.
struct DateCase {
  int64_t ticks;
  DateParts parts;
  const char* text;  // "yyyy:MM:dd HH:mm:ss"
};

class DateConversion : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateConversion, PartsTicksAndText) {
  const auto& c = GetParam();
  EXPECT_EQ(WallClock::PartsFromTicks(c.ticks), c.parts);
  EXPECT_EQ(WallClock::TicksFromParts(c.parts), c.ticks);
  EXPECT_EQ(WallClock::Format(c.ticks, "yyyy:MM:dd HH:mm:ss"), c.text);
}

// The rows take in both ends of the year range 1 to 9999 and the leap day of 2000, a century year
// that does have one.
INSTANTIATE_TEST_SUITE_P(
    Table, DateConversion,
    ::testing::Values(
        DateCase{0, {1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday}, "0001:01:01 00:00:00"},
        DateCase{621'355'968'000'000'000, {1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday},
                 "1970:01:01 00:00:00"},
        DateCase{630'873'792'000'000'000, {2000, 2, 29, 0, 0, 0, 0, DayOfWeek::Tuesday},
                 "2000:02:29 00:00:00"},
        DateCase{638'455'897'255'000'000, {2024, 3, 9, 14, 2, 5, 500, DayOfWeek::Saturday},
                 "2024:03:09 14:02:05"},
        DateCase{3'155'378'975'990'000'000, {9999, 12, 31, 23, 59, 59, 0, DayOfWeek::Friday},
                 "9999:12:31 23:59:59"}));

TEST(WallClock, FormatCopiesOtherCharactersAndPadsByLetterCount) {
  const int64_t t = WallClock::TicksFromParts({2024, 3, 9, 7, 5, 0});
  EXPECT_EQ(WallClock::Format(t, "yyyy:MM:dd"), "2024:03:09");
  // A single letter prints without padding, two letters pad to two digits, and "yy" keeps the last
  // two digits of the year.
  EXPECT_EQ(WallClock::Format(t, "d/M/yy H:mm"), "9/3/24 7:05");
}

TEST(WallClock, ExtremeStampsNeitherOverflowNorCrash) {
  // Multiplying by the ticks per second would overflow here, so the result stops at the limit of
  // the type.
  EXPECT_EQ(WallClock::TicksFromUnixSeconds(INT64_MAX), INT64_MAX);
  EXPECT_EQ(WallClock::TicksFromUnixSeconds(INT64_MIN), INT64_MIN);
  const DateParts lo = WallClock::PartsFromTicks(INT64_MIN);
  const DateParts hi = WallClock::PartsFromTicks(INT64_MAX);
  // Ticks outside the calendar still give parts, with years below 1 or above 9999, instead of
  // being forced into range.
  EXPECT_LT(lo.year, 1);
  EXPECT_GT(hi.year, 9999);
  EXPECT_EQ(WallClock::TicksFromParts({INT_MAX, 12, 31}), INT64_MAX);
}

TEST_F(WallClockTest, OverrideAndOffsetFixTheDate) {
  const int64_t utc = WallClock::TicksFromParts({2024, 3, 9, 22, 0, 0});
  WallClock::SetOverride([utc] { return utc; });
  // 210 minutes are 3 h 30 min, so 22:00 on Saturday the 9th in UTC becomes 01:30 on Sunday the
  // 10th, and each local field checked below changes.
  WallClock::SetTimeZoneOffset(std::chrono::minutes(210));
  EXPECT_EQ(WallClock::UtcTicks(), utc);
  EXPECT_EQ(WallClock::UnixSeconds(), WallClock::UnixSecondsFromTicks(utc));
  EXPECT_EQ(WallClock::LocalTicks(), utc + 210LL * 60 * WallClock::kTicksPerSecond);
  const DateParts local = WallClock::LocalDate();
  EXPECT_EQ(local.day, 10);
  EXPECT_EQ(local.hour, 1);
  EXPECT_EQ(local.minute, 30);
  EXPECT_EQ(local.dayOfWeek, DayOfWeek::Sunday);
  EXPECT_EQ(WallClock::UtcDate().day, 9);
}

TEST_F(WallClockTest, OverrideIsReadEachTime) {
  int64_t now = 1000;
  // The function is called for each reading, with no caching, so changing now is enough to move
  // the clock.
  WallClock::SetOverride([&now] { return now; });
  WallClock::SetTimeZoneOffset(std::chrono::minutes(0));
  EXPECT_EQ(WallClock::LocalTicks(), 1000);
  now = 5000;
  EXPECT_EQ(WallClock::LocalTicks(), 5000);
}

TEST_F(WallClockTest, ClearedOverrideReturnsToSystemClock) {
  WallClock::SetOverride([] { return int64_t{0}; });
  WallClock::SetOverride(nullptr);
  // The system clock is somewhere after 2020.
  EXPECT_GT(WallClock::UnixSeconds(), 1'577'836'800);
}

}  // namespace
