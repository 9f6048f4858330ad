// Presentation and rules of the current tournament.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/config/JsonField.h"
#include "core/config/TournamentLevelRangeEntry.h"
#include "core/config/TournamentPrizeEntry.h"
#include "core/config/TournamentRefillScoreTierEntry.h"

namespace game {

// Groups a tournament's prizes, level range, refill prices and pictures into one value that
// JsonFields maps to JSON by key. The nested entries bring their own field lists, and the
// defaulted comparison descends into them. It compares lists element by element, so the same
// prizes in another order count as different metadata.
struct TournamentMetadataEntry {
  std::vector<TournamentPrizeEntry> prizes;
  std::string game_icon;
  std::string banner;
  // Empty is distinct from a present range of 0 to 0, also when comparing.
  std::optional<TournamentLevelRangeEntry> level_range;
  int32_t chance_price = 0;
  std::vector<TournamentRefillScoreTierEntry> refill_score_tiers;
  // After a lost tournament level the result shows the submitted score only when on.
  bool loss_penalty_enabled = false;
  std::string game_scene_background;

  static constexpr auto JsonFields() {
    using T = TournamentMetadataEntry;
    // Only the two lists are given JsonRead::Append; the other fields keep JsonField's default
    // mode.
    return std::make_tuple(JsonField("prizes", &T::prizes, JsonRead::Append), JsonField("game_icon", &T::game_icon),
                           JsonField("banner", &T::banner), JsonField("level_range", &T::level_range),
                           JsonField("chance_price", &T::chance_price),
                           JsonField("refill_score_tiers", &T::refill_score_tiers, JsonRead::Append),
                           JsonField("loss_penalty_enabled", &T::loss_penalty_enabled),
                           JsonField("game_scene_background", &T::game_scene_background));
  }
  bool operator==(const TournamentMetadataEntry&) const = default;
};

}  // namespace game
