// Checks a level read from a file before any board is built from it.
#pragma once

#include <string>

namespace game {

class LevelData;

class LevelValidator {
 public:
  // Wider or taller boards are refused as broken files.
  static constexpr int kMaxBoardSide = 64;

  // The first fault found, naming where it is; empty when the level is well-formed.
  static std::string Check(const LevelData& level);
};

}  // namespace game
