// What the board shows on the level's display: the level number, the moves and the booster
// slots. The display sits above the board, so it registers itself here when it wakes.
#pragma once

#include <cstdint>

namespace game {

class LevelDisplay {
 public:
  virtual ~LevelDisplay() = default;

  virtual void SetLevelText(int32_t level) = 0;
  virtual void ShowLevelText(bool shown) = 0;
  // Moves left, never below 0.
  virtual void SetMoveText(int32_t move) = 0;
  // Lays the booster slots out again.
  virtual void ShowItem() = 0;

  // The registered display; null when none is (the board simulator and the editor have none).
  static LevelDisplay* Get();
  // A display registers itself and takes itself off again; taking off another one's place
  // does nothing.
  static void Register(LevelDisplay* display);
  static void Unregister(LevelDisplay* display);

 private:
  static inline LevelDisplay* current_ = nullptr;
};

}  // namespace game
