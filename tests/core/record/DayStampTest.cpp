// Day stamps: the local date written "yyyy:MM:dd" and read back as three numbers.
#include "core/record/DayStamp.h"

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "engine/loop/WallClock.h"

namespace {

using engine::WallClock;
using game::DayStamp;

// Stamps are parsed strictly, with exactly three numbers between colons, and today's stamp comes
// from a clock the test can set.
TEST(DayStamp, ReadsYearMonthAndDayInThatOrder) {
  EXPECT_EQ(DayStamp::Parse("2026:12:27"), (DayStamp{2026, 12, 27}));
  EXPECT_EQ(DayStamp::Parse("0001:01:09"), (DayStamp{1, 1, 9}));
}

TEST(DayStamp, RefusesTextOfAnotherForm) {
  // The cases cover too few and too many parts, other separators, a letter among digits, empty
  // parts and a leading space.
  for (const char* text : {"", "2026:12", "2026:12:27:01", "2026-12-27", "2026:1x:27", "2026::27", ":12:27",
                           "2026:12:", " 2026:12:27"}) {
    EXPECT_EQ(DayStamp::Parse(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(DayStamp, TodayIsTheLocalDate) {
  // 22:00 UTC on 31 December is already 1 January in Tehran.
  WallClock::SetOverride([] { return WallClock::TicksFromParts({2026, 12, 31, 22, 0, 0}); });
  WallClock::SetTimeZoneOffset(std::chrono::minutes(210));
  // 22:00 plus 210 minutes is 01:30 the next day, which moves day, month and year together.
  EXPECT_EQ(DayStamp::Today(), (DayStamp{2027, 1, 1}));
  WallClock::SetTimeZoneOffset(std::chrono::minutes(0));
  EXPECT_EQ(DayStamp::Today(), (DayStamp{2026, 12, 31}));
  // The clock settings are global, so they are cleared for later tests.
  WallClock::SetOverride({});
  WallClock::SetTimeZoneOffset(std::nullopt);
}

}  // namespace
