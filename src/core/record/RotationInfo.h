// A saved rotation as a quaternion (a castle character's).
#pragma once

namespace game {

struct RotationInfo {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  bool operator==(const RotationInfo&) const = default;
};

}  // namespace game
