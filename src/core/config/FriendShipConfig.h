// The friendship section of the server's game data.
#pragma once

#include <cstdint>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct FriendShipConfig {
  int32_t RequestPrice = 250;  // coins of a friend request

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("RequestPrice", &FriendShipConfig::RequestPrice));
  }
  bool operator==(const FriendShipConfig&) const = default;
};

}  // namespace game
