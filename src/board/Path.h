// One path of a board, from its head to its tail: a flow path, a transporter belt or a cat path.
#pragma once

#include "board/PosList.h"

namespace game {

class Path : public PosList {
 public:
  static Path Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path) {
    return ReadAs<Path>(node, reader, path);
  }

  bool operator==(const Path&) const = default;
};

}  // namespace game
