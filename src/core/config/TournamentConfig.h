// The tournament switch and entry level of the server's game data, with a mirror of the current
// tournament that the tournament service copies in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/config/JsonField.h"
#include "core/config/TournamentMetadataEntry.h"

namespace game {

struct TournamentConfig {
  bool is_active = true;
  // Readers treat values below 1 as 1.
  int32_t min_enter_level = 15;
  std::string id;
  std::string title;
  std::string description;
  int32_t category = 0;
  int32_t size = 0;
  int32_t max_size = 0;
  bool can_enter = false;
  int32_t start_active = 0;  // Unix seconds
  int32_t end_active = 0;    // Unix seconds
  int32_t duration = 0;      // seconds
  bool join_required = false;
  std::optional<TournamentMetadataEntry> metadata;
  std::string game_scene_background;
  std::string game_icon;
  std::string banner;

  static constexpr auto JsonFields() {
    using T = TournamentConfig;
    return std::make_tuple(
        JsonField("is_active", &T::is_active), JsonField("min_enter_level", &T::min_enter_level),
        JsonField("id", &T::id), JsonField("title", &T::title), JsonField("description", &T::description),
        JsonField("category", &T::category), JsonField("size", &T::size), JsonField("max_size", &T::max_size),
        JsonField("can_enter", &T::can_enter), JsonField("start_active", &T::start_active),
        JsonField("end_active", &T::end_active), JsonField("duration", &T::duration),
        JsonField("join_required", &T::join_required), JsonField("metadata", &T::metadata),
        JsonField("game_scene_background", &T::game_scene_background), JsonField("game_icon", &T::game_icon),
        JsonField("banner", &T::banner));
  }
  bool operator==(const TournamentConfig&) const = default;
};

}  // namespace game
