// The story player's static reference.
#include "story/PlotManager.h"

namespace game {

void PlotManager::Awake() { instance = this; }

}  // namespace game
