// The boot object's static reference.
#include "startup/InitGame.h"

namespace game {

void InitGame::Awake() { instance = this; }

}  // namespace game
