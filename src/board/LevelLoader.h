// Finds level n: the hot-fix override in the data folder when it is sound, else the shipped level.
#pragma once

#include <optional>
#include <string>

namespace game {

struct LevelParseResult;

class LevelLoader {
 public:
  // "Levels/Level_" + n, the shipped text resource.
  static std::string ResourcePath(int level);
  // The data folder + "/Level/level_" + n + ".txt".
  static std::string OverridePath(int level);

  // The override file's text; nothing when the file is absent or empty.
  static std::optional<std::string> ReadOverrideText(int level);

  // The level, checked before any board is built from it. A broken override is logged and the
  // shipped level used instead; a broken shipped level is logged and refused. A level with
  // neither is refused without a log line (asking is how callers learn a level exists).
  static LevelParseResult Load(int level);
};

}  // namespace game
