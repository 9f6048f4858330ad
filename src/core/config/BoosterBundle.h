// Coins and booster counts a prize or a product gives, each absent unless given, named like the
// matching counters of the player's save: the one record of the goods of the game data's
// tournament prizes and of the server's product list.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct BoosterBundle {
  std::optional<int32_t> coin;
  std::optional<int32_t> bombNumber;
  std::optional<int32_t> gloveNumber;
  std::optional<int32_t> malletNumber;
  std::optional<int32_t> doubleBeesNumber;
  std::optional<int32_t> magicMalletNumber;
  std::optional<int32_t> rainBowBallNumber;

  static constexpr auto JsonFields() {
    using T = BoosterBundle;
    return std::make_tuple(JsonField("coin", &T::coin), JsonField("bombNumber", &T::bombNumber),
                           JsonField("gloveNumber", &T::gloveNumber), JsonField("malletNumber", &T::malletNumber),
                           JsonField("doubleBeesNumber", &T::doubleBeesNumber),
                           JsonField("magicMalletNumber", &T::magicMalletNumber),
                           JsonField("rainBowBallNumber", &T::rainBowBallNumber));
  }
  bool operator==(const BoosterBundle&) const = default;
};

}  // namespace game
