// Today's stamp from the formatted local date.
#include "core/record/DayStamp.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/loop/WallClock.h"

namespace game {

// Converts between a calendar day and its text form. Today formats the local clock and reads the
// result back through Parse; the text and the fallback use the same tick value, so midnight cannot
// fall between them. Parse checks the form only, so "2024:13:40" is accepted, and NextDay
// therefore makes its own calendar check before it counts on.
DayStamp DayStamp::Today() {
  const int64_t now = engine::WallClock::LocalTicks();
  if (auto stamp = Parse(engine::WallClock::Format(now, Pattern))) return *stamp;
  // The pattern always gives three numbers; the date parts stand in should it ever not.
  const engine::DateParts date = engine::WallClock::PartsFromTicks(now);
  return DayStamp{date.year, date.month, date.day};
}

std::optional<DayStamp> DayStamp::Parse(std::string_view text) {
  std::vector<int32_t> parts;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(':', begin);
    const std::string_view part = text.substr(begin, end == std::string_view::npos ? end : end - begin);
    int32_t value = 0;
    const auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number must fill its whole part: "12a" stops before the end, " 12" does not start with a
    // digit, and a trailing ':' leaves an empty last part, so all of them are refused.
    if (part.empty() || error != std::errc() || rest != part.data() + part.size()) return std::nullopt;
    parts.push_back(value);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  if (parts.size() != 3) return std::nullopt;
  return DayStamp{parts[0], parts[1], parts[2]};
}

DayStamp DayStamp::NextDay() const {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return *this;
  // Counting in sys_days carries over month and year ends: 2023:12:31 becomes 2024:01:01, and
  // 2024:02:28 becomes 2024:02:29 in the leap year.
  const year_month_day next{sys_days{date} + days{1}};
  return DayStamp{static_cast<int32_t>(next.year()), static_cast<int32_t>(static_cast<unsigned>(next.month())),
                  static_cast<int32_t>(static_cast<unsigned>(next.day()))};
}

std::string DayStamp::Text() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d", year, month, day);
  return text;
}

}  // namespace game
