// The castle announcement of the server's game data: shown once per new id.
#pragma once

#include <string>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct AnnouncementConfig {
  std::string id;
  std::string image_url;

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("id", &AnnouncementConfig::id), JsonField("image_url", &AnnouncementConfig::image_url));
  }
  bool operator==(const AnnouncementConfig&) const = default;
};

}  // namespace game
