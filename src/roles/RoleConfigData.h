// A row of the role table: one character as the task-and-role dialog shows it, and the task
// whose story unlocks it.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct RoleConfigData {
  // The cat's row, named by the player; the row whose special rule unlocks it with its stage.
  static constexpr int32_t kCatRoleID = 4;
  static constexpr int32_t kSpecialUnlockRoleID = 3;

  int32_t ID = 0;
  std::string RoleName;
  std::string Image;
  std::string HideImage;
  std::string RoleTag;       // three text keys separated by ';'
  std::string UnlockPlotId;  // stage and task id separated by ','
  std::string RoleExperience;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(RoleConfigData, ID, RoleName, Image, HideImage, RoleTag,
                                                UnlockPlotId, RoleExperience)

}  // namespace game
