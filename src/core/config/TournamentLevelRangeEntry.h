// The levels a tournament plays.
#pragma once

#include <cstdint>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

// Carries two level numbers between JSON and the game; a new member must also be listed in
// JsonFields, whereas the defaulted comparison picks it up by itself.
struct TournamentLevelRangeEntry {
  int32_t start_level = 0;
  int32_t end_level = 0;

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("start_level", &TournamentLevelRangeEntry::start_level),
                           JsonField("end_level", &TournamentLevelRangeEntry::end_level));
  }
  bool operator==(const TournamentLevelRangeEntry&) const = default;
};

}  // namespace game
