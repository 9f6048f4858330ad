// Today's stamp from the formatted local date.
#include "core/DayStamp.h"

#include <charconv>
#include <vector>

#include "engine/WallClock.h"

namespace game {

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
    if (part.empty() || error != std::errc() || rest != part.data() + part.size()) return std::nullopt;
    parts.push_back(value);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  if (parts.size() != 3) return std::nullopt;
  return DayStamp{parts[0], parts[1], parts[2]};
}

}  // namespace game
