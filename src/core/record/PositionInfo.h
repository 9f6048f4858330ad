// A saved position (the castle camera's, a character's).
#pragma once

namespace game {

struct PositionInfo {
  float x = 0;
  float y = 0;
  float z = 0;

  bool operator==(const PositionInfo&) const = default;
};

}  // namespace game
