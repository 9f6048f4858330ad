// One play area of a board: start is its top-left cell, end its bottom-right cell.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "board/Pos.h"

namespace game {

class LevelJsonReader;

class Area {
 public:
  int index = 0;
  Pos start;  // x = left column, y = top row
  Pos end;    // x = right column, y = bottom row

  nlohmann::ordered_json ToJson() const;
  static Area Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path);

  bool operator==(const Area&) const = default;
};

}  // namespace game
