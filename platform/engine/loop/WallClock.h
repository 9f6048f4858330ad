// The calendar clock: local and UTC ticks (100 ns since 0001-01-01), Unix seconds and date parts.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DateParts {
  int year = 1;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  DayOfWeek dayOfWeek = DayOfWeek::Monday;  // ignored when converting parts to ticks

  bool operator==(const DateParts&) const = default;
};

class WallClock {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00

  static int64_t UtcTicks();
  static int64_t LocalTicks();
  static int64_t UnixSeconds();
  static DateParts LocalDate();
  static DateParts UtcDate();

  // Tests fix the time: the function returns UTC ticks. An empty function returns to the system clock.
  static void SetOverride(std::function<int64_t()> utcTicks);
  // A fixed local offset from UTC; nullopt returns to the system's own zone.
  static void SetTimeZoneOffset(std::optional<std::chrono::minutes> offset);
  // Local minus UTC at the given UTC instant.
  static std::chrono::minutes LocalOffsetAt(int64_t utcTicks);

  static int64_t TicksFromUnixSeconds(int64_t unixSeconds);
  // Whole seconds, rounded towards the past.
  static int64_t UnixSecondsFromTicks(int64_t ticks);
  static DateParts PartsFromTicks(int64_t ticks);
  static int64_t TicksFromParts(const DateParts& parts);
  // Pattern letters as .NET writes them: yyyy, MM, M, dd, d, HH, H, mm, ss; anything else is copied.
  static std::string Format(int64_t ticks, std::string_view pattern);
};

}  // namespace engine
