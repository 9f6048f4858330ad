// The coin price of a tournament refill for a band of scores.
#pragma once

#include <cstdint>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct TournamentRefillScoreTierEntry {
  int32_t min_score = 0;
  int32_t max_score = 0;
  int32_t coin_cost = 0;

  static constexpr auto JsonFields() {
    using T = TournamentRefillScoreTierEntry;
    return std::make_tuple(JsonField("min_score", &T::min_score), JsonField("max_score", &T::max_score),
                           JsonField("coin_cost", &T::coin_cost));
  }
  bool operator==(const TournamentRefillScoreTierEntry&) const = default;
};

}  // namespace game
