// A saved position (the castle camera's, a character's).
#pragma once

#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct PositionInfo {
  float x = 0;
  float y = 0;
  float z = 0;

  bool operator==(const PositionInfo&) const = default;

  // Its JSON form, as the record dump and the save sync write it.
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("x", &PositionInfo::x),
                           JsonField("y", &PositionInfo::y),
                           JsonField("z", &PositionInfo::z));
  }
};

}  // namespace game
