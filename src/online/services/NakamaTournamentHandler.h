// The tournament service; here the two calls around one tournament level (asking to play it and
// handing in its result) and whether the castle's tournament banner is due.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "nakama/ApiTypes.h"
#include "online/core/NakamaRPCUtility.h"
#include "online/core/ServerTask.h"

namespace game {

// Where the castle's tournament button leads.
enum class TournamentButtonRoute : int32_t {
  NoTournament = 0,
  OpenTournamentDlg = 1,
  OpenBannerInProgress = 2,
  OpenBannerUpcoming = 3,
};

struct TournamentButtonNavigationResult {
  TournamentButtonRoute Route = TournamentButtonRoute::NoTournament;
  // The last tournament's record; none with NoTournament.
  std::optional<NakamaRPCUtility::TournamentInfo> Tournament;
};

class NakamaTournamentHandler {
 public:
  using GameState = NakamaRPCUtility::TournamentGameStateResponse;
  using Answer = NakamaRPCUtility::Answer<GameState>;
  using LastTournament = NakamaRPCUtility::GetLastTournamentResponse;

  // Before a tournament level starts: may the player play it now. Null without a client, a
  // session or a tournament id.
  static Answer PrepareTournamentPlayAsync(const std::optional<std::string>& tournamentId, int32_t levelId);
  // The level's result ("win" or "lose"); null unless the id and the result are set, the move
  // limit and the level id are above 0.
  static Answer CompleteTournamentPlayAsync(const std::optional<std::string>& tournamentId, const std::string& result,
                                            int32_t moveLimit, int32_t movesUsed, int32_t hard, int32_t levelId);
  // The last tournament: running and open to enter, its dialog; running but closed to the
  // player, its banner; not started yet, the banner of the coming one; otherwise none. Null when
  // no answer came.
  static ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> ResolveButtonNavigationAsync();
  static TournamentButtonNavigationResult RouteFor(const std::shared_ptr<LastTournament>& last, int64_t now);
  using Record = nakama::LeaderboardRecord;
  // The player's own record in a tournament; `failed` when it could not be asked, or no readable
  // answer came (logged).
  struct MyRecordLookup {
    bool failed = false;
    std::shared_ptr<Record> record;
  };

  // The player's record in the tournament (of the period that ended at `expiryUnix` when given);
  // null when there is none, and null after a logged line when the question failed.
  static ServerTask<std::shared_ptr<Record>> GetMyTournamentRecordAsync(
      const std::string& tournamentId, std::optional<int64_t> expiryUnix = std::nullopt);
  static ServerTask<MyRecordLookup> LookUpMyTournamentRecordAsync(const std::string& tournamentId,
                                                                  std::optional<int64_t> expiryUnix);
  // The owner's record in an answer: the first of its owner records, else the first of its page
  // that the owner holds.
  static std::shared_ptr<Record> OwnRecordIn(const nakama::TournamentRecordList& list, const std::string& ownerId);
  // True when the last tournament can be entered, runs now and the player has no record in it
  // yet. A missing or failed answer to either question is false.
  static ServerTask<bool> ShouldShowCastleTournamentBannerAsync();
  // The castle's test on one answer at Unix second `now`.
  static bool IsBannerDue(const std::shared_ptr<LastTournament>& last, int64_t now);
};

}  // namespace game
