// The tournament service.
#include "online/services/NakamaTournamentHandler.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/loop/WallClock.h"
#include "engine/system/Debug.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaManager.h"

namespace game {

namespace {

using Answer = NakamaTournamentHandler::Answer;

Answer Refused() { return Answer::FromResult(std::shared_ptr<NakamaTournamentHandler::GameState>()); }

bool Mentions(std::string text, std::string_view word) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find(word) != std::string::npos;
}

void LogLookUpFailure(const std::string& message) {
  // Asking about a tournament that has ended is expected near its end; anything else is a fault.
  if (Mentions(message, "ended")) {
    engine::Debug::LogWarning("[NakamaTournament] GetMyTournamentRecordAsync skipped (tournament ended): " + message);
  } else {
    engine::Debug::LogError("[NakamaTournament] GetMyTournamentRecordAsync failed: " + message);
  }
}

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

std::shared_ptr<NakamaTournamentHandler::Record> NakamaTournamentHandler::OwnRecordIn(
    const nakama::TournamentRecordList& list, const std::string& ownerId) {
  if (!list.owner_records.empty()) return std::make_shared<Record>(list.owner_records.front());
  const auto own = std::find_if(list.records.begin(), list.records.end(),
                                [&ownerId](const Record& r) { return r.owner_id == ownerId; });
  return own != list.records.end() ? std::make_shared<Record>(*own) : nullptr;
}

ServerTask<NakamaTournamentHandler::MyRecordLookup> NakamaTournamentHandler::LookUpMyTournamentRecordAsync(
    const std::string& tournamentId, std::optional<int64_t> expiryUnix) {
  const NakamaManager* manager = NakamaManager::instance();
  if (tournamentId.empty() || manager == nullptr || !manager->client || !manager->session) {
    co_return MyRecordLookup{true, nullptr};
  }
  const std::shared_ptr<nakama::Client> client = manager->client;
  const std::shared_ptr<nakama::Session> session = manager->session;
  using Listed = nakama::Result<nakama::TournamentRecordList>;
  // A named awaitable: GCC 12 mishandles braced temporaries holding capturing lambdas.
  OnMainThread<Listed> call([client, session, tournamentId, expiryUnix](OnMainThread<Listed>::Done done) {
    client->ListTournamentRecords(*session, tournamentId, {session->UserId()}, 1, expiryUnix, {},
                                  [done = std::move(done)](const Listed& answer) { done(answer); });
  });
  Listed answer;
  try {
    answer = co_await call;
  } catch (const std::exception& e) {
    LogLookUpFailure(e.what());
    co_return MyRecordLookup{true, nullptr};
  }
  if (!answer.Ok()) {
    LogLookUpFailure(answer.error.message);
    co_return MyRecordLookup{true, nullptr};
  }
  co_return MyRecordLookup{false, OwnRecordIn(*answer.value, session->UserId())};
}

ServerTask<std::shared_ptr<NakamaTournamentHandler::Record>> NakamaTournamentHandler::GetMyTournamentRecordAsync(
    const std::string& tournamentId, std::optional<int64_t> expiryUnix) {
  const MyRecordLookup found = co_await LookUpMyTournamentRecordAsync(tournamentId, expiryUnix);
  co_return found.record;
}

ServerTask<bool> NakamaTournamentHandler::ShouldShowCastleTournamentBannerAsync() {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->IsOnline()) co_return false;
  const std::shared_ptr<LastTournament> last =
      co_await NakamaRPCUtility::GetLastTournamentAsync(manager->client, manager->session);
  if (!IsBannerDue(last, engine::WallClock::UnixSeconds())) co_return false;
  // A player who already has a score there has seen the tournament; an unanswered question
  // shows nothing rather than a banner that may be wrong.
  const MyRecordLookup own = co_await LookUpMyTournamentRecordAsync(last->tournament->Id, std::nullopt);
  co_return !own.failed && own.record == nullptr;
}

}  // namespace game
