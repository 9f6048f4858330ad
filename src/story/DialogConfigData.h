// One spoken line of a story: a row of the older dialogue table, also built for each entry of a
// conversation section.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct DialogConfigData {
  std::string Key;          // text key of the line
  int32_t LeftOrRight = 0;  // 0 left panel, 1 right panel
  int32_t roleType = 0;     // RoleType of the speaker
  std::string RoleName;     // display name of the speaker
  std::string Image;        // portrait under "Textures/Role/"
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DialogConfigData, Key, LeftOrRight, roleType, RoleName, Image)

}  // namespace game
