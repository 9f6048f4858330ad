// The time passed since a time stamp, in Persian.
#include "core/text/TimeAgoPersian.h"

#include <cctype>
#include <chrono>

#include "engine/loop/WallClock.h"

namespace game {

namespace {

constexpr std::string_view kNow = "همین الان";
constexpr std::string_view kSeconds = "چند ثانیه پیش";
constexpr std::string_view kMinutes = "{0} دقیقه قبل";
constexpr std::string_view kHours = "{0} ساعت قبل";
constexpr std::string_view kDays = "{0} روز پیش";
constexpr std::string_view kMonths = "{0} ماه گذشته";
constexpr std::string_view kYears = "{0} سال گذشته";

// One tick is 100 ns. The constants are 64-bit, so products with the int fields of a stamp are
// computed in 64 bits.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// 0001-01-01 to 1970-01-01 in ticks.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::string WithNumber(std::string_view pattern, int64_t number) {
  std::string text(pattern);
  // The pattern must contain "{0}": with no match, replace would throw std::out_of_range.
  const std::size_t at = text.find("{0}");
  text.replace(at, 3, std::to_string(number));
  return text;
}

// A cursor over the stamp that moves forward only. Take leaves it in place when the character
// differs, so alternatives can be tried in turn. Digits may stop partway through a failed number,
// so its callers give up on the whole stamp rather than try again.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool Take(char c) {
    if (!Peek(c)) {
      return false;
    }
    ++at_;
    return true;
  }
  // Has no bounds check of its own; call it only after a successful Peek.
  char Next() { return text_[at_++]; }
  // Exactly `count` digits.
  std::optional<int> Digits(int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) {
        return std::nullopt;
      }
      value = value * 10 + (text_[at_++] - '0');
    }
    return value;
  }
  // One or more digits as ticks of a second (digits past the seventh are dropped).
  std::optional<int64_t> Fraction() {
    int64_t ticks = 0;
    int64_t scale = kTicksPerSecond;
    bool any = false;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      // The first digit is worth 1,000,000 ticks, so "5" gives 5,000,000 and "123" gives
      // 1,230,000. After seven digits the scale is 0 and further digits add nothing.
      scale /= 10;
      ticks += (text_[at_++] - '0') * scale;
      any = true;
    }
    return any ? std::optional<int64_t>(ticks) : std::nullopt;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Narrows the view without copying; blank text becomes empty and then fails at the year.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::string TimeAgoPersian::GetElapsedTime(std::string_view isoTimestamp) {
  return GetElapsedTime(isoTimestamp, engine::WallClock::UtcTicks());
}

std::string TimeAgoPersian::GetElapsedTime(std::string_view isoTimestamp, int64_t nowUtcTicks) {
  const std::optional<int64_t> stamp = ParseUtcTicks(isoTimestamp);
  if (!stamp) {
    return "";
  }
  const int64_t d = nowUtcTicks - *stamp;
  // A stamp ahead of the clock reads as "now". A difference of exactly 0 falls to the next case,
  // the "few seconds" text.
  if (d < 0) {
    return std::string(kNow);
  }
  if (d < kTicksPerMinute) {
    return std::string(kSeconds);
  }
  // Whole units, rounded down: 90 minutes reads as 1 hour, 59 seconds still as a few seconds.
  if (d < kTicksPerHour) {
    return WithNumber(kMinutes, d / kTicksPerMinute);
  }
  if (d < kTicksPerDay) {
    return WithNumber(kHours, d / kTicksPerHour);
  }
  // Months count as 30 days and years as 365, with no calendar involved: 29 days stay days, 30
  // days are 1 month, 364 days are 12 months and 365 days are 1 year.
  const int64_t days = d / kTicksPerDay;
  if (days < 30) {
    return WithNumber(kDays, days);
  }
  if (days < 365) {
    return WithNumber(kMonths, days / 30);
  }
  return WithNumber(kYears, days / 365);
}

// Reads from left to right: date, optional time, optional offset, then the end. Any part that does
// not fit gives nullopt for the whole stamp, which GetElapsedTime turns into "".
std::optional<int64_t> TimeAgoPersian::ParseUtcTicks(std::string_view isoTimestamp) {
  Reader in(TrimSpaces(isoTimestamp));
  const auto year = in.Digits(4);
  if (!year || !in.Take('-')) {
    return std::nullopt;
  }
  const auto month = in.Digits(2);
  if (!month || !in.Take('-')) {
    return std::nullopt;
  }
  const auto day = in.Digits(2);
  if (!day) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // ok() rejects days the calendar lacks, such as 30 February. Year 0 would pass it, so the year
  // is tested separately: ticks start at year 1.
  if (*year < 1 || !date.ok()) {
    return std::nullopt;
  }

  // Stays 0 for a stamp that is only a date, which therefore means midnight.
  int64_t timeTicks = 0;
  if (in.Take('T') || in.Take('t') || in.Take(' ')) {
    const auto hour = in.Digits(2);
    if (!hour || !in.Take(':')) {
      return std::nullopt;
    }
    const auto minute = in.Digits(2);
    // The hour 24 is refused, and so is a second of 60 further down.
    if (!minute || *hour > 23 || *minute > 59) {
      return std::nullopt;
    }
    int second = 0;
    int64_t fraction = 0;
    // Seconds may be left out, as in "10:30"; a fraction is read only after seconds.
    if (in.Take(':')) {
      const auto s = in.Digits(2);
      if (!s || *s > 59) {
        return std::nullopt;
      }
      second = *s;
      if (in.Take('.') || in.Take(',')) {
        const auto f = in.Fraction();
        if (!f) {
          return std::nullopt;
        }
        fraction = *f;
      }
    }
    timeTicks = *hour * kTicksPerHour + *minute * kTicksPerMinute + second * kTicksPerSecond + fraction;
  }

  // Stays 0 for "Z" and for a stamp without an offset, so both read as UTC.
  int64_t offsetTicks = 0;
  if (in.Take('Z') || in.Take('z')) {
    // UTC
  } else if (in.Peek('+') || in.Peek('-')) {
    const int sign = in.Next() == '-' ? -1 : 1;
    const auto hours = in.Digits(2);
    if (!hours) {
      return std::nullopt;
    }
    int minutes = 0;
    if (!in.AtEnd()) {
      // The result is ignored because the colon is optional: "+03:30", "+0330" and "+03" are all
      // read.
      in.Take(':');
      const auto m = in.Digits(2);
      if (!m || *m > 59) {
        return std::nullopt;
      }
      minutes = *m;
    }
    // Compared in minutes and in either direction: 14:00 is 840 and passes, 14:01 is refused.
    if (*hours * 60 + minutes > 14 * 60) {
      return std::nullopt;
    }
    offsetTicks = sign * (*hours * kTicksPerHour + minutes * kTicksPerMinute);
  }
  // Leftover characters reject the stamp instead of being ignored.
  if (!in.AtEnd()) {
    return std::nullopt;
  }

  const int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
  // The offset is how far local time is ahead of UTC, so it is subtracted: 10:30 at +03:30 is
  // 07:00 UTC. Days before 1970 are negative and the sum still holds.
  return kUnixEpochTicks + days * kTicksPerDay + timeTicks - offsetTicks;
}

}  // namespace game
