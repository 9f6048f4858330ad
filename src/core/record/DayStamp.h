// A day as the player record keeps it: the local date written "yyyy:MM:dd", split at ':' into
// year, month and day.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct DayStamp {
  static constexpr std::string_view Pattern = "yyyy:MM:dd";

  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;

  // Today on the local clock.
  static DayStamp Today();
  // Three whole numbers separated by ':'; nullopt for any other text.
  static std::optional<DayStamp> Parse(std::string_view text);

  // The calendar day after this one, across month and year ends; the day itself when it is no
  // calendar date.
  DayStamp NextDay() const;
  // "yyyy:MM:dd".
  std::string Text() const;

  bool operator==(const DayStamp&) const = default;
  // By year, then month, then day.
  auto operator<=>(const DayStamp&) const = default;
};

}  // namespace game
