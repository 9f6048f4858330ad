// Keys of the interface pictures kept in the interface-sprite library.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class UiSpriteType : int32_t {
  None = 0,
  // Shown for a tournament player who lost the connection.
  NetWorkDisConnection = 1,
};

// The member's name; the number for a value without one.
std::string UiSpriteTypeName(UiSpriteType type);

}  // namespace game
