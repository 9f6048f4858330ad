// One avatar or frame that may cost coins (0 means free).
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct PremiumAsset {
  std::string Id;
  int32_t CoinPrice = 0;
  bool IsAvailable = false;  // carried only

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("id", &PremiumAsset::Id), JsonField("coin_price", &PremiumAsset::CoinPrice),
                           JsonField("is_available", &PremiumAsset::IsAvailable));
  }
  bool operator==(const PremiumAsset&) const = default;
};

}  // namespace game
