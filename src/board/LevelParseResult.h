// The outcome of reading a level file: the level, or why it was refused.
#pragma once

#include <optional>
#include <string>

#include "board/LevelData.h"

namespace game {

struct LevelParseResult {
  std::optional<LevelData> level;
  std::string error;  // names the file and the fault; empty on success
  bool fromOverride = false;  // the hot-fix copy, not the shipped file

  bool ok() const { return level.has_value(); }
};

}  // namespace game
