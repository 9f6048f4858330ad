// Coins and boosters a tournament prize grants, each absent unless given.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct TournamentPrizeGrantEntry {
  std::optional<int32_t> coin;
  std::optional<int32_t> bombNumber;
  std::optional<int32_t> gloveNumber;
  std::optional<int32_t> malletNumber;
  std::optional<int32_t> doubleBeesNumber;
  std::optional<int32_t> magicMalletNumber;
  std::optional<int32_t> rainBowBallNumber;

  static constexpr auto JsonFields() {
    using T = TournamentPrizeGrantEntry;
    return std::make_tuple(JsonField("coin", &T::coin), JsonField("bombNumber", &T::bombNumber),
                           JsonField("gloveNumber", &T::gloveNumber), JsonField("malletNumber", &T::malletNumber),
                           JsonField("doubleBeesNumber", &T::doubleBeesNumber),
                           JsonField("magicMalletNumber", &T::magicMalletNumber),
                           JsonField("rainBowBallNumber", &T::rainBowBallNumber));
  }
  bool operator==(const TournamentPrizeGrantEntry&) const = default;
};

}  // namespace game
