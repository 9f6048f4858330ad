// One prize of the current tournament, by rank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/config/JsonField.h"
#include "core/config/TournamentPrizeGrantEntry.h"

namespace game {

// Ties a rank to its display texts and rewards, with tickets counted here and the remaining
// rewards in the nested grants.
struct TournamentPrizeEntry {
  int32_t rank = 0;
  std::string title;
  std::string image_url;
  int32_t ticket_amount = 0;  // lucky-draw tickets
  // Test for presence before reading; an absent grant does not equal a present one whose fields
  // are all unset.
  std::optional<TournamentPrizeGrantEntry> grants;

  static constexpr auto JsonFields() {
    using T = TournamentPrizeEntry;
    return std::make_tuple(JsonField("rank", &T::rank), JsonField("title", &T::title),
                           JsonField("image_url", &T::image_url), JsonField("ticket_amount", &T::ticket_amount),
                           JsonField("grants", &T::grants));
  }
  bool operator==(const TournamentPrizeEntry&) const = default;
};

}  // namespace game
