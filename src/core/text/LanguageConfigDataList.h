// A text table as shipped: a JSON object whose one member "data" lists the rows.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/text/LanguageConfigData.h"

namespace game {

struct LanguageConfigDataList {
  std::vector<LanguageConfigData> data;

  // A document that is not such an object gives nullopt with an error line naming `source`.
  // Rows that are not objects or have no key are left out, and cells that are not text read as
  // empty, each with an error line; the other rows still load.
  static std::optional<LanguageConfigDataList> Parse(std::string_view json, std::string_view source);
};

}  // namespace game
