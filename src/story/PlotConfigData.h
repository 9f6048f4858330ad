// A row of the legacy string-plot table: a plot id and its plot text.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct PlotConfigData {
  std::string Step;  // steps separated by ';', actions of a step by ','
  int32_t ID = 0;
  std::string IsAuto;
  std::string StartCondition;
  std::string UnlockItemID;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PlotConfigData, Step, ID, IsAuto, StartCondition, UnlockItemID)

}  // namespace game
