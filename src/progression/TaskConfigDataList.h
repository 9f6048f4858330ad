// A stage's task table as shipped: its rows, in file order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/TaskConfigData.h"

namespace game {

struct TaskConfigDataList {
  static constexpr std::string_view PathPrefix = "Config/Task/chapter";

  std::vector<TaskConfigData> data;

  // "Config/Task/chapter" + stage.
  static std::string PathOf(int stage);
  // Nothing (with an error line) when the table is missing or unreadable. A row whose icon name
  // would leave the icon folder keeps no icon, with an error line.
  static std::optional<TaskConfigDataList> Load(int stage);
};

}  // namespace game
