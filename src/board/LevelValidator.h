// Checks a level read from a file before any board is built from it.
#pragma once

#include <cstddef>
#include <string>

namespace game {

class LevelData;

class LevelValidator {
 public:
  // Wider or taller boards are refused as broken files.
  static constexpr int kMaxBoardSide = 64;
  // A level holds 1 to this many boards (the editor makes no more).
  static constexpr int kMaxBoards = 100;
  // A level file is a few kilobytes; this leaves room for the largest boards, not for floods.
  static constexpr std::size_t kMaxFileBytes = 8u << 20;

  // The first fault found, naming where it is; empty when the level is well-formed.
  static std::string Check(const LevelData& level);
};

}  // namespace game
