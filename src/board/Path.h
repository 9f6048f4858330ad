// One path of a board, from its head to its tail: a flow path, a transporter belt or a cat path.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Pos.h"

namespace game {

class LevelJsonReader;

class Path {
 public:
  std::vector<Pos> v;

  nlohmann::ordered_json ToJson() const;
  static Path Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path);

  bool operator==(const Path&) const = default;
};

}  // namespace game
