// The one ordinary operation of the advertising base.
#include "core/assets/BaseAdManager.h"

namespace game {

void BaseAdManager::GiveVideoReward() {}

}  // namespace game
