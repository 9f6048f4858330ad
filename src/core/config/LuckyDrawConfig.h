// The lucky draw's section of the server's game data.
#pragma once

#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct LuckyDrawConfig {
  // The castle's lucky-draw entry works only while this is on (and online).
  bool is_active = false;

  static constexpr auto JsonFields() { return std::make_tuple(JsonField("is_active", &LuckyDrawConfig::is_active)); }
  bool operator==(const LuckyDrawConfig&) const = default;
};

}  // namespace game
