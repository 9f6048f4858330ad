// The publisher sign-on section of the server's game data.
#pragma once

#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct QemraSSOConfig {
  // On: the global chat, the lucky draw and tournaments first need the game account linked to
  // the publisher's account.
  bool is_active = true;

  static constexpr auto JsonFields() { return std::make_tuple(JsonField("is_active", &QemraSSOConfig::is_active)); }
  bool operator==(const QemraSSOConfig&) const = default;
};

}  // namespace game
