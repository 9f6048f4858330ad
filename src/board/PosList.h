// A list of grid points under the level file's key "v": the one form of a board's paths and
// trans lists.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Pos.h"

namespace game {

class LevelJsonReader;

class PosList {
 public:
  std::vector<Pos> v;

  nlohmann::ordered_json ToJson() const;

  bool operator==(const PosList&) const = default;

 protected:
  // Fills `into` from the node; a node that is not an object leaves it empty (logged).
  static void ReadInto(PosList& into, const nlohmann::json& node, LevelJsonReader& reader, const std::string& path);

  template <class List>
  static List ReadAs(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path) {
    List list;
    ReadInto(list, node, reader, path);
    return list;
  }
};

}  // namespace game
