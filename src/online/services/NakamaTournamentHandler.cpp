// The tournament service.
#include "online/services/NakamaTournamentHandler.h"

#include "engine/loop/WallClock.h"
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

TournamentButtonNavigationResult NakamaTournamentHandler::RouteFor(const std::shared_ptr<LastTournament>& last,
                                                                  int64_t now) {
  TournamentButtonNavigationResult result;
  if (last == nullptr || !last->success || last->HasError() || !last->tournament || last->tournament->Id.empty()) {
    return result;
  }
  const NakamaRPCUtility::TournamentInfo& t = *last->tournament;
  if (now < t.StartActive) {
    result.Route = TournamentButtonRoute::OpenBannerUpcoming;
  } else if (now < t.EndActive) {
    result.Route = t.CanEnter ? TournamentButtonRoute::OpenTournamentDlg : TournamentButtonRoute::OpenBannerInProgress;
  } else {
    return result;
  }
  result.Tournament = t;
  return result;
}

ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> NakamaTournamentHandler::ResolveButtonNavigationAsync() {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->IsOnline()) co_return nullptr;
  const std::shared_ptr<LastTournament> last =
      co_await NakamaRPCUtility::GetLastTournamentAsync(manager->client, manager->session);
  if (last == nullptr) co_return nullptr;
  co_return std::make_shared<TournamentButtonNavigationResult>(RouteFor(last, engine::WallClock::UnixSeconds()));
}

bool NakamaTournamentHandler::IsBannerDue(const std::shared_ptr<LastTournament>& last, int64_t now) {
  if (last == nullptr || !last->success || last->HasError() || !last->tournament) return false;
  const NakamaRPCUtility::TournamentInfo& t = *last->tournament;
  return !t.Id.empty() && t.CanEnter && t.StartActive <= now && now < t.EndActive;
}

ServerTask<bool> NakamaTournamentHandler::ShouldShowCastleTournamentBannerAsync() {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->IsOnline()) co_return false;
  const std::shared_ptr<LastTournament> last =
      co_await NakamaRPCUtility::GetLastTournamentAsync(manager->client, manager->session);
  co_return IsBannerDue(last, engine::WallClock::UnixSeconds());
}

}  // namespace game
