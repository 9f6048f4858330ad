// The tournament service.
#include "online/services/NakamaTournamentHandler.h"

#include "online/core/NakamaManager.h"

namespace game {

namespace {

using Answer = NakamaTournamentHandler::Answer;

Answer Refused() { return Answer::FromResult(std::shared_ptr<NakamaTournamentHandler::GameState>()); }

}  // namespace

Answer NakamaTournamentHandler::PrepareTournamentPlayAsync(const std::optional<std::string>& tournamentId,
                                                           int32_t levelId) {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !tournamentId || tournamentId->empty()) return Refused();
  NakamaRPCUtility::PrepareTournamentPlayRequest request;
  request.tournament_id = *tournamentId;
  request.level_id = levelId;
  return NakamaRPCUtility::PrepareTournamentPlayAsync(manager->client, manager->session, request);
}

Answer NakamaTournamentHandler::CompleteTournamentPlayAsync(const std::optional<std::string>& tournamentId,
                                                            const std::string& result, int32_t moveLimit,
                                                            int32_t movesUsed, int32_t hard, int32_t levelId) {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !tournamentId || tournamentId->empty() || result.empty() || moveLimit <= 0 ||
      levelId <= 0) {
    return Refused();
  }
  NakamaRPCUtility::CompleteTournamentPlayRequest request;
  request.tournament_id = *tournamentId;
  request.result = result;
  request.move_limit = moveLimit;
  request.moves_used = movesUsed;
  request.hard = hard;
  request.level_id = levelId;
  return NakamaRPCUtility::CompleteTournamentPlayAsync(manager->client, manager->session, request);
}

}  // namespace game
