// The ad facade.
#include "legacy/StrovikAdManager.h"

#include "analytics/AnalyticsEvents.h"

namespace game {

void StrovikAdManager::ShowRewardVideo() { AnalyticsEvents::SendEvent("ShowVideo"); }

}  // namespace game
