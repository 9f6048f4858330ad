// Persian relative time of a time stamp.
#include "core/text/TimeAgoPersian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/loop/WallClock.h"

namespace {

using game::TimeAgoPersian;

// Ages and time stamps are checked against one fixed instant, counted in ticks of 100 nanoseconds.
// The first table passes "now" as that instant plus an age and compares the Persian wording. The
// second reads differently written stamps back to ticks, and the third expects empty text for
// stamps that cannot be read. The last test alone takes "now" from the engine's clock, which it
// overrides.
constexpr int64_t kSecond = 10'000'000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// 2024-03-01T12:00:00Z: 19783 days after 1970-01-01.
constexpr int64_t kStampTicks = 621'355'968'000'000'000 + (19783 * 86'400 + 12 * 3600) * kSecond;
// Names the same instant as kStampTicks, so the two have to change together. The large constant
// there is 1970-01-01 in ticks since the start of year 1.
constexpr const char* kStamp = "2024-03-01T12:00:00Z";

struct AgeCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  int64_t age;  // now minus the stamp
  std::string expected;
};

class TimeAgoPersianAges : public testing::TestWithParam<AgeCase> {};

TEST_P(TimeAgoPersianAges, GivesTheTextOfTheAge) {
  // Passing "now" explicitly keeps the result independent of the machine's clock.
  EXPECT_EQ(TimeAgoPersian::GetElapsedTime(kStamp, kStampTicks + GetParam().age), GetParam().expected);
}

// Ages are cut down to whole units, with 30 days to a month and 365 to a year. So 59 days give 1
// month, 364 days give 364 / 30 = 12 months, and 400 days give 1 year. One tick ahead already
// reads as "just now", while zero reads as "a few seconds ago".
INSTANTIATE_TEST_SUITE_P(
    Table, TimeAgoPersianAges,
    testing::Values(
        AgeCase{"Future", -5 * kSecond, "همین الان"},
        AgeCase{"OneTickAhead", -1, "همین الان"},
        AgeCase{"Zero", 0, "چند ثانیه پیش"},
        AgeCase{"JustUnderAMinute", kMinute - 1, "چند ثانیه پیش"},
        AgeCase{"OneMinute", kMinute, "1 دقیقه قبل"},
        AgeCase{"NinetySeconds", 90 * kSecond, "1 دقیقه قبل"},
        AgeCase{"JustUnderAnHour", kHour - 1, "59 دقیقه قبل"},
        AgeCase{"OneHour", kHour, "1 ساعت قبل"},
        AgeCase{"JustUnderADay", kDay - 1, "23 ساعت قبل"},
        AgeCase{"OneDay", kDay, "1 روز پیش"},
        AgeCase{"TwentyNineDays", 29 * kDay + 23 * kHour, "29 روز پیش"},
        AgeCase{"ThirtyDays", 30 * kDay, "1 ماه گذشته"},
        AgeCase{"FiftyNineDays", 59 * kDay, "1 ماه گذشته"},
        AgeCase{"SixtyDays", 60 * kDay, "2 ماه گذشته"},
        AgeCase{"ThreeHundredSixtyFourDays", 364 * kDay, "12 ماه گذشته"},
        AgeCase{"OneYear", 365 * kDay, "1 سال گذشته"},
        AgeCase{"FourHundredDays", 400 * kDay, "1 سال گذشته"},
        AgeCase{"TwoYears", 730 * kDay, "2 سال گذشته"}),
    [](const testing::TestParamInfo<AgeCase>& info) { return info.param.name; });

struct ParseCase {
  const char* name;
  const char* stamp;
  // In UTC, after the stamp's offset has been taken off.
  int64_t expectedTicks;
};

class TimeAgoPersianParse : public testing::TestWithParam<ParseCase> {};

TEST_P(TimeAgoPersianParse, ReadsTheSameInstant) {
  EXPECT_EQ(TimeAgoPersian::ParseUtcTicks(GetParam().stamp), GetParam().expectedTicks);
}

// An offset is subtracted: 15:30 at +03:30 and 07:00 at -05:00 both give 12:00. A fraction is cut
// to seven digits, so .123456789 adds 1,234,567 ticks rather than rounding up. A date alone means
// midnight, twelve hours before the reference.
INSTANTIATE_TEST_SUITE_P(
    Forms, TimeAgoPersianParse,
    testing::Values(
        ParseCase{"Zulu", "2024-03-01T12:00:00Z", kStampTicks},
        ParseCase{"NoOffsetIsUtc", "2024-03-01T12:00:00", kStampTicks},
        ParseCase{"TehranOffset", "2024-03-01T15:30:00+03:30", kStampTicks},
        ParseCase{"OffsetWithoutColon", "2024-03-01T15:30:00+0330", kStampTicks},
        ParseCase{"NegativeOffset", "2024-03-01T07:00:00-05:00", kStampTicks},
        ParseCase{"HoursOnlyOffset", "2024-03-01T14:00:00+02", kStampTicks},
        ParseCase{"SpaceSeparator", "2024-03-01 12:00:00Z", kStampTicks},
        ParseCase{"NoSeconds", "2024-03-01T12:00Z", kStampTicks},
        ParseCase{"Fraction", "2024-03-01T12:00:00.25Z", kStampTicks + kSecond / 4},
        ParseCase{"LongFraction", "2024-03-01T12:00:00.123456789Z", kStampTicks + 1'234'567},
        ParseCase{"DateOnly", "2024-03-01", kStampTicks - 12 * kHour},
        ParseCase{"LeapDay", "2024-02-29T12:00:00Z", kStampTicks - kDay},
        ParseCase{"SurroundingSpaces", "  2024-03-01T12:00:00Z \n", kStampTicks}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

class TimeAgoPersianUnreadable : public testing::TestWithParam<const char*> {};

TEST_P(TimeAgoPersianUnreadable, GivesEmptyText) {
  // A bad stamp gives an empty string, so a caller can show the result without handling an error.
  EXPECT_EQ(TimeAgoPersian::GetElapsedTime(GetParam(), kStampTicks), "");
}

// Each stamp breaks one rule: a month 13, 29 February in a common year, an hour 24, a minute 60, a
// second 61, an offset of 15 hours, text after the Z, a one-digit month, year 0, a point without
// digits, or a T without a time.
INSTANTIATE_TEST_SUITE_P(
    Stamps, TimeAgoPersianUnreadable,
    testing::Values("", "   ", "yesterday", "2024-13-01T00:00:00Z", "2023-02-29T00:00:00Z",
                    "2024-01-01T24:00:00Z", "2024-01-01T10:60:00Z", "2024-01-01T10:00:61Z",
                    "2024-01-01T10:00:00+15:00", "2024-01-01T10:00:00Zjunk", "2024-1-01",
                    "0000-01-01T00:00:00Z", "2024-01-01T10:00:00.Z", "2024-01-01T"));

TEST(TimeAgoPersian, UsesTheEngineClockForNow) {
  engine::WallClock::SetOverride([] { return kStampTicks + 3 * kHour; });
  const std::string text = TimeAgoPersian::GetElapsedTime(kStamp);
  // The override is static, so it is removed before the check and does not leak into later tests.
  engine::WallClock::SetOverride({});
  EXPECT_EQ(text, "3 ساعت قبل");
}

}  // namespace
