// The partner event of the server's game data: the castle's event button and its page.
#pragma once

#include <string>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct EventConfig {
  bool is_active = true;
  // Opened in the browser by the event button when not empty; the default is the setting
  // "event.url".
  std::string URL = DefaultURL();

  static std::string DefaultURL();

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("is_active", &EventConfig::is_active), JsonField("URL", &EventConfig::URL));
  }
  bool operator==(const EventConfig&) const = default;
};

}  // namespace game
