// The registration slot of the level's display.
#include "board/LevelDisplay.h"

#include "engine/Debug.h"

namespace game {

LevelDisplay* LevelDisplay::Get() {
  if (current_ == nullptr && !loggedMissing_) {
    loggedMissing_ = true;
    // The board simulator and the editor build boards with no display.
    engine::Debug::Log("no level display is registered; the board shows nothing on it");
  }
  return current_;
}

void LevelDisplay::Register(LevelDisplay* display) {
  current_ = display;
  loggedMissing_ = false;
}

void LevelDisplay::Unregister(LevelDisplay* display) {
  if (current_ == display) current_ = nullptr;
}

}  // namespace game
