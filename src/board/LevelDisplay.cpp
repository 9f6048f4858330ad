// The registration slot of the level's display.
#include "board/LevelDisplay.h"

namespace game {

// The board simulator and the editor build boards with no display by design, and their output
// is read by tools, so an empty slot is not reported.
LevelDisplay* LevelDisplay::Get() { return current_; }

void LevelDisplay::Register(LevelDisplay* display) { current_ = display; }

void LevelDisplay::Unregister(LevelDisplay* display) {
  if (current_ == display) current_ = nullptr;
}

}  // namespace game
