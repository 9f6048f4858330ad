// The event page's default address, a setting.
#include "core/config/EventConfig.h"

#include "engine/system/Settings.h"

namespace game {

std::string EventConfig::DefaultURL() { return engine::Settings::Get("event.url").value_or(std::string()); }

}  // namespace game
