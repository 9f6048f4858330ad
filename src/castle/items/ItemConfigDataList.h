// The castle item table as shipped.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "castle/items/ItemConfigData.h"

namespace game {

struct ItemConfigDataList {
  static constexpr std::string_view Path = "Config/Item/ItemConfig";

  std::vector<ItemConfigData> data;

  // Nothing (with an error line) when the table is missing or unreadable. Resource names of a
  // row (icons, sprites, tiles, the effect template) that would leave the resources' folders are
  // blanked with an error line; their places in the lists stay.
  static std::optional<ItemConfigDataList> Load();
};

}  // namespace game
