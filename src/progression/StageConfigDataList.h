// The stage table as shipped ("Config/Task/StageConfig").
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "progression/StageConfigData.h"

namespace game {

struct StageConfigDataList {
  static constexpr std::string_view Path = "Config/Task/StageConfig";

  std::vector<StageConfigData> data;

  // Nothing (with an error line) when the table is missing or unreadable.
  static std::optional<StageConfigDataList> Load();
};

}  // namespace game
