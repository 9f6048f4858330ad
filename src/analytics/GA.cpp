// The level report of the analytics adapter.
#include "analytics/GA.h"

#include "analytics/Analytics.h"

namespace game {

void GA::SetUserLevel(int32_t level) {
  Analytics::ResourceEvent(analytics::ResourceFlow::Source, "level", static_cast<float>(level), "", "");
}

}  // namespace game
