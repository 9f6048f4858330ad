// A saved rotation as a quaternion (a castle character's).
#pragma once

#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct RotationInfo {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  bool operator==(const RotationInfo&) const = default;

  // Its JSON form, as the record dump and the save sync write it.
  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("x", &RotationInfo::x),
                           JsonField("y", &RotationInfo::y),
                           JsonField("z", &RotationInfo::z),
                           JsonField("w", &RotationInfo::w));
  }
};

}  // namespace game
