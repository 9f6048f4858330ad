/*
 * Reads the date and clock fields as if they were UTC, steps over a fraction without rounding,
 * then corrects by a numeric offset if one follows.
 */
#include "nakama/ApiTime.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace nakama {

int64_t UnixSecondsOf(const std::string& text) {
  std::tm tm{};
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &consumed) != 6) {
    return 0;
  }
  // std::tm counts years from 1900 and months from 0.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  int64_t seconds = static_cast<int64_t>(timegm(&tm));
  std::size_t at = static_cast<std::size_t>(consumed);
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  }
  int hours = 0, minutes = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-') &&
      std::sscanf(text.c_str() + at + 1, "%2d:%2d", &hours, &minutes) == 2) {
    // Local time ahead of UTC is moved back: 12:30:00+02:00 loses 7200 seconds and becomes
    // 10:30:00 UTC.
    const int64_t offset = hours * 3600 + minutes * 60;
    seconds += text[at] == '+' ? -offset : offset;
  }
  return seconds;
}

}  // namespace nakama
