// The tournament service; here the two calls around one tournament level (asking to play it and
// handing in its result) and whether the castle's tournament banner is due.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "online/core/NakamaRPCUtility.h"
#include "online/core/Task.h"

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
  // True when the last tournament can be entered and runs now. A missing or failed answer is false.
  static ServerTask<bool> ShouldShowCastleTournamentBannerAsync();
  // The castle's test on one answer at Unix second `now`.
  static bool IsBannerDue(const std::shared_ptr<LastTournament>& last, int64_t now);
};

}  // namespace game
