// Rows of the legacy story tables for the characters: one animation per character, and one
// move text per character.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct RoleAniConfigData {
  int32_t ID = 0;
  std::string John;
  std::string Brena;
  std::string Arthur;
  std::string Dezu;
  std::string Cat;
};

struct RoleMoveConfigData {
  std::string Key;
  std::string Brena;
  std::string John;
  std::string Arthur;
  std::string Cat;
  std::string Dezu;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RoleAniConfigData, ID, John, Brena, Arthur, Dezu, Cat)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RoleMoveConfigData, Key, Brena, John, Arthur, Cat, Dezu)

}  // namespace game
