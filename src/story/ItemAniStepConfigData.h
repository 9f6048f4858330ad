// A row of the story animation-step table.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct ItemAniStepConfigData {
  std::string ID;
  std::string AnimStep;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ItemAniStepConfigData, ID, AnimStep)

}  // namespace game
