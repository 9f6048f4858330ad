// Coins and boosters a tournament prize grants, each absent unless given.
#pragma once

#include "core/config/BoosterBundle.h"

namespace game {

struct TournamentPrizeGrantEntry : BoosterBundle {
  bool operator==(const TournamentPrizeGrantEntry&) const = default;
};

}  // namespace game
