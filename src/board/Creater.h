// One spawner of a board: its kind, the percent chance of its special piece, and its cell.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "board/Pos.h"

namespace game {

class LevelJsonReader;

class Creater {
 public:
  static constexpr int kFirstKind = 1;
  static constexpr int kLastKind = 13;

  int index = 0;        // spawner kind, kFirstKind..kLastKind
  int probability = 0;  // 0..100
  Pos p;

  nlohmann::ordered_json ToJson() const;
  static Creater Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path);

  bool operator==(const Creater&) const = default;
};

}  // namespace game
