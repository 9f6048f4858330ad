// Civil-date arithmetic on tick counts (proleptic Gregorian), with an injectable source of "now".
#include "engine/loop/WallClock.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Turns tick counts into calendar fields and text and back, by splitting them into whole days and
// a remainder within the day. The current time comes from an installed function or else the system
// clock, and the local offset from a fixed value or else the system zone; both settings live in
// one state guarded by a mutex. Local time is UTC plus the offset found for that same instant. The
// date arithmetic counts days from 1970, and this constant shifts them to and from year 1.
constexpr int64_t kDaysFromYear1ToUnixEpoch = 719'162;

struct State {
  std::mutex mutex;
  // Null means that the system clock is in use.
  std::shared_ptr<const std::function<int64_t()>> override;
  std::optional<std::chrono::minutes> offset;
};

State& GetState() {
  static State state;
  return state;
}

// C++ division drops the fraction towards zero, so the quotient is lowered by one when the signs
// differ and a remainder is left: -1 / 7 gives 0 and becomes -1. Instants before an epoch thus
// fall in the earlier day or second.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a civil date, and back (after H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so a leap day comes last and January and February belong to the
  // year before.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0: 1 March gives 2 / 5 = 0, and 1 January, with month index
  // 10, gives 1532 / 5 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days already passed, so that the last day of a leap year
  // does not spill into the next: doe 146096 gives 145999 / 365 = 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

int64_t SystemUtcTicks() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  const auto ticks = std::chrono::duration_cast<Ticks>(since);
  return WallClock::kUnixEpochTicks + ticks.count();
}

std::chrono::minutes SystemOffsetAt(int64_t utcTicks) {
  const std::time_t t = static_cast<std::time_t>(WallClock::UnixSecondsFromTicks(utcTicks));
  std::tm local{};
  // A failed conversion counts as no offset, so local time then equals UTC.
  if (::localtime_r(&t, &local) == nullptr) return std::chrono::minutes(0);
  return std::chrono::minutes(local.tm_gmtoff / 60);
}

// Out-of-range inputs (a corrupt stamp from a file or a server) saturate instead of overflowing.
int64_t Saturate(__int128 v) {
  if (v > INT64_MAX) return INT64_MAX;
  if (v < INT64_MIN) return INT64_MIN;
  return static_cast<int64_t>(v);
}

// Zeros go between the sign and the digits: 7 at width 2 gives 07, and -5 at width 4 gives -0005.
// A number longer than the width is written whole.
void AppendNumber(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

}  // namespace

int64_t WallClock::UtcTicks() {
  std::shared_ptr<const std::function<int64_t()>> source;
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The shared pointer is copied under the lock and called after it is released, so the function
    // may itself use WallClock without a deadlock, and it stays alive if SetOverride replaces it
    // meanwhile.
    source = s.override;
  }
  return source ? (*source)() : SystemUtcTicks();
}

std::chrono::minutes WallClock::LocalOffsetAt(int64_t utcTicks) {
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.offset) return *s.offset;
  }
  return SystemOffsetAt(utcTicks);
}

int64_t WallClock::LocalTicks() {
  const int64_t utc = UtcTicks();
  // The sum is formed in 128 bits, so an extreme UTC value reaches Saturate intact instead of
  // wrapping around.
  return Saturate(__int128{utc} + __int128{LocalOffsetAt(utc).count()} * 60 * kTicksPerSecond);
}

int64_t WallClock::UnixSeconds() { return UnixSecondsFromTicks(UtcTicks()); }

DateParts WallClock::LocalDate() { return PartsFromTicks(LocalTicks()); }

DateParts WallClock::UtcDate() { return PartsFromTicks(UtcTicks()); }

void WallClock::SetOverride(std::function<int64_t()> utcTicks) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (utcTicks) {
    s.override = std::make_shared<const std::function<int64_t()>>(std::move(utcTicks));
  } else {
    s.override.reset();
  }
}

void WallClock::SetTimeZoneOffset(std::optional<std::chrono::minutes> offset) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.offset = offset;
}

int64_t WallClock::TicksFromUnixSeconds(int64_t unixSeconds) {
  return Saturate(__int128{kUnixEpochTicks} + __int128{unixSeconds} * kTicksPerSecond);
}

int64_t WallClock::UnixSecondsFromTicks(int64_t ticks) {
  // Split first so the subtraction cannot overflow.
  return FloorDiv(ticks, kTicksPerSecond) - kUnixEpochTicks / kTicksPerSecond;
}

DateParts WallClock::PartsFromTicks(int64_t ticks) {
  const int64_t daysSinceYear1 = FloorDiv(ticks, kTicksPerDay);
  // The remainder takes the sign of ticks, so a day is added and the result reduced again: tick -1
  // becomes the last tick of the previous day, matching the floored day count.
  const int64_t inDay = (ticks % kTicksPerDay + kTicksPerDay) % kTicksPerDay;
  int64_t y = 0, m = 0, d = 0;
  CivilFromDays(daysSinceYear1 - kDaysFromYear1ToUnixEpoch, y, m, d);
  DateParts p;
  p.year = static_cast<int>(y);
  p.month = static_cast<int>(m);
  p.day = static_cast<int>(d);
  p.hour = static_cast<int>(inDay / (3600 * kTicksPerSecond));
  p.minute = static_cast<int>(inDay / (60 * kTicksPerSecond) % 60);
  p.second = static_cast<int>(inDay / kTicksPerSecond % 60);
  p.millisecond = static_cast<int>(inDay / 10'000 % 1000);
  // 0001-01-01 was a Monday.
  p.dayOfWeek = static_cast<DayOfWeek>(((daysSinceYear1 + 1) % 7 + 7) % 7);
  return p;
}

int64_t WallClock::TicksFromParts(const DateParts& p) {
  // Day and time fields are not range-checked but carry over: hour 25 lands at 01:00 on the next
  // day.
  const int64_t days = DaysFromCivil(p.year, p.month, p.day) + kDaysFromYear1ToUnixEpoch;
  const int64_t inDay = ((int64_t{p.hour} * 60 + p.minute) * 60 + p.second) * kTicksPerSecond +
                        int64_t{p.millisecond} * 10'000;
  return Saturate(__int128{days} * kTicksPerDay + inDay);
}

std::string WallClock::Format(int64_t ticks, std::string_view pattern) {
  const DateParts p = PartsFromTicks(ticks);
  std::string out;
  std::size_t i = 0;
  auto run = [&](char c) {
    // The count is at least 1, since c was read at position i, so the main loop always moves
    // forward.
    std::size_t n = 0;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    return n;
  };
  while (i < pattern.size()) {
    const char c = pattern[i];
    const std::size_t n = run(c);
    switch (c) {
      case 'y':
        // Two letters give the year within its century, so 2005 becomes 05; other counts write the
        // full year, padded to that many digits.
        if (n == 2) AppendNumber(out, p.year % 100, 2);
        else AppendNumber(out, p.year, static_cast<int>(n));
        break;
      case 'M': AppendNumber(out, p.month, static_cast<int>(n)); break;
      case 'd': AppendNumber(out, p.day, static_cast<int>(n)); break;
      case 'H': AppendNumber(out, p.hour, static_cast<int>(n)); break;
      case 'm': AppendNumber(out, p.minute, static_cast<int>(n)); break;
      case 's': AppendNumber(out, p.second, static_cast<int>(n)); break;
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

}  // namespace engine
