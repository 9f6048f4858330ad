// One row of the stage table: a stage's name and its award list.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct StageConfigData {
  std::string Name;  // text key of the stage's name
  int32_t ID = 0;    // stage number
  std::string Award;  // ';' entries, each a RewardType number, ',' and an amount

  friend bool operator==(const StageConfigData&, const StageConfigData&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StageConfigData, Name, ID, Award)

}  // namespace game
