// One trans list of a board: kept with the level, not used in play.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Pos.h"

namespace game {

class LevelJsonReader;

class Trans {
 public:
  std::vector<Pos> v;

  nlohmann::ordered_json ToJson() const;
  static Trans Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path);

  bool operator==(const Trans&) const = default;
};

}  // namespace game
