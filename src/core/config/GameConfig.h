// Match-3 switches and timing constants, and the hand-over from the level-start dialog to the
// level.
#pragma once

#include <cstdint>

namespace game {

class GameConfig {
 public:
  static constexpr float ElementMoveSpeed = 0.12f;
  static constexpr int32_t FlyBombSorttingLayer = 8;
  static constexpr float BombGenSpeed = 0.16f;
  static constexpr float BombCreateDelay = 0.1f;

  // Multiplies the bees of fly bombs; the level copies it when it starts and puts it back to 1.
  static inline int32_t BeeLevel = 1;
  // The next level starts with one colour or area bomb; the level reads and clears them.
  static inline bool CreateOneColorBoom = false;
  static inline bool CreateOneAreaBoom = false;
  static inline bool isActiveGuide = true;
  static inline bool GetFaceBookUserData = true;
};

}  // namespace game
