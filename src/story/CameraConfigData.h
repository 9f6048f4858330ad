// A row of the story camera table: a legacy camera move by key.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct CameraConfigData {
  std::string Key;
  int32_t MoveOrFlash = 0;
  // "(x,y,z);size" for a move, the size alone for a role-following row, "" for none.
  std::string Position;
  float MoveTime = 0.0f;
  float ScaleTime = 0.0f;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CameraConfigData, Key, MoveOrFlash, Position, MoveTime, ScaleTime)

}  // namespace game
