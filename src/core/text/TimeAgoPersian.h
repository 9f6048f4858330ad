// The time passed since a time stamp, as a short Persian text ("5 دقیقه قبل"), digits in Western form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class TimeAgoPersian {
 public:
  // Against the engine's UTC clock. An empty, blank or unreadable stamp gives "".
  static std::string GetElapsedTime(std::string_view isoTimestamp);
  // Against `nowUtcTicks` (100 ns units since 0001-01-01 UTC).
  static std::string GetElapsedTime(std::string_view isoTimestamp, int64_t nowUtcTicks);

  // "2024-05-01T10:30:00Z", "2024-05-01 10:30:00.5+03:30", "2024-05-01": UTC ticks; a stamp
  // without an offset is UTC.
  static std::optional<int64_t> ParseUtcTicks(std::string_view isoTimestamp);
};

}  // namespace game
