// The tournament service; here the two calls around one tournament level: asking to play it and
// handing in its result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "online/core/NakamaRPCUtility.h"

namespace game {

class NakamaTournamentHandler {
 public:
  using GameState = NakamaRPCUtility::TournamentGameStateResponse;
  using Answer = NakamaRPCUtility::Answer<GameState>;

  // Before a tournament level starts: may the player play it now. Null without a client, a
  // session or a tournament id.
  static Answer PrepareTournamentPlayAsync(const std::optional<std::string>& tournamentId, int32_t levelId);
  // The level's result ("win" or "lose"); null unless the id and the result are set, the move
  // limit and the level id are above 0.
  static Answer CompleteTournamentPlayAsync(const std::optional<std::string>& tournamentId, const std::string& result,
                                            int32_t moveLimit, int32_t movesUsed, int32_t hard, int32_t levelId);
};

}  // namespace game
