// One grid position of a level file: x is the column, y the row (row 0 at the bottom).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace game {

class LevelJsonReader;

class Pos {
 public:
  int x = 0;
  int y = 0;

  nlohmann::ordered_json ToJson() const;
  static Pos Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path);

  bool operator==(const Pos&) const = default;
};

}  // namespace game
