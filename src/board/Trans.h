// One trans list of a board: kept with the level, not used in play.
#pragma once

#include "board/PosList.h"

namespace game {

class Trans : public PosList {
 public:
  static Trans Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path) {
    return ReadAs<Trans>(node, reader, path);
  }

  bool operator==(const Trans&) const = default;
};

}  // namespace game
