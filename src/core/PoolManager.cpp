// The pools of effect objects keyed by integer id.
#include "core/PoolManager.h"

namespace game {

PoolManager& PoolManager::Ins() {
  static PoolManager manager;
  return manager;
}

// No pool hands out copies yet, so there is nothing to pause or resume.
void PoolManager::PauseEffect() {}

void PoolManager::PlayEffect() {}

}  // namespace game
