// The tournament service: the current tournament and its copy in the game data, one play from
// joining to its result with the chances and their refill, the leaderboard with the player in it,
// the player's finished tournaments, and where the castle's tournament button leads. Every server
// operation starts with the same gate (a manager online with a client and a session) and answers
// its empty result without it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config/TournamentPrizeGrantEntry.h"
#include "nakama/ApiTypes.h"
#include "online/core/NakamaRPCUtility.h"
#include "online/core/ServerTask.h"

namespace nakama {
class Client;
class Session;
}  // namespace nakama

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
  // The last tournament when one was found.
  std::optional<NakamaRPCUtility::TournamentInfo> Tournament;
};

class NakamaTournamentHandler {
 public:
  using GameState = NakamaRPCUtility::TournamentGameStateResponse;
  using Answer = NakamaRPCUtility::Answer<GameState>;
  using LastTournament = NakamaRPCUtility::GetLastTournamentResponse;
  using TournamentInfo = NakamaRPCUtility::TournamentInfo;
  using TournamentMetadata = NakamaRPCUtility::TournamentMetadata;
  using RefillScoreTier = NakamaRPCUtility::RefillScoreTier;
  using Record = nakama::LeaderboardRecord;
  using Records = std::vector<Record>;

  static constexpr const char* LogTag = "[NakamaTournament]";
  static constexpr int32_t DefaultTopRecordsLimit = 100;
  static constexpr int32_t DefaultAroundOwnerLimit = 10;
  static constexpr int32_t DefaultTournamentRefillCoinCost = 100;
  static const std::vector<RefillScoreTier>& DefaultRefillScoreTiers();

  // --- the current tournament ---
  // The client and the session when the manager is there, online and has both.
  static std::optional<std::pair<std::shared_ptr<nakama::Client>, std::shared_ptr<nakama::Session>>>
  GetClientAndSession();
  // The current or last tournament; sets CurrentTournamentId (null after a failed or empty
  // answer, untouched offline) and copies the tournament into the game data. Null offline or
  // without an answer.
  static ServerTask<std::shared_ptr<LastTournament>> GetLastTournamentAsync(bool debugLogging = false);
  // Overwrites the game data's tournament section with the tournament; without metadata the
  // section keeps its metadata and pictures. Lists are emptied and refilled in place.
  static void ApplyTournamentToGameConfig(const TournamentInfo* tournament);
  static std::optional<TournamentPrizeGrantEntry> CopyPrizeGrants(
      const std::optional<NakamaRPCUtility::TournamentPrizeGrants>& grants);

  // --- one play ---
  static ServerTask<bool> JoinTournamentAsync(std::string tournamentId);
  static Answer ResolveTournamentInProgressAsync(const std::string& tournamentId);
  // The level the server drew; `tournamentId` null: the current one (fetched when unknown).
  static ServerTask<std::optional<int32_t>> GetServerSelectedTournamentLevelAsync(
      std::optional<std::string> tournamentId);
  // Null without an id or with a level of 0 or less.
  static Answer PrepareTournamentPlayAsync(const std::optional<std::string>& tournamentId, int32_t levelId);
  // The level's result ("win" or "lose"); null unless the id and the result are set, the move
  // limit and the level id are above 0.
  static Answer CompleteTournamentPlayAsync(const std::optional<std::string>& tournamentId, const std::string& result,
                                            int32_t moveLimit, int32_t movesUsed, int32_t hard, int32_t levelId);
  // A loss, with the score just before it kept in TournamentScoreBeforeLose for the result view.
  static Answer CompleteTournamentLoseForDisplayAsync(std::optional<std::string> tournamentId,
                                                      int32_t moveLimit, int32_t movesUsed, int32_t hard,
                                                      int32_t levelId);
  static Answer RefillTournamentChancesAsync(const std::string& tournamentId);

  // --- refill prices ---
  // By the metadata's tiers (the default ones when it has none), falling back on its chance
  // price (or 100).
  static int32_t GetTournamentRefillCoinCostByScore(const TournamentMetadata* metadata, int64_t userScore);
  static int32_t GetTournamentRefillCoinCostByScore(const TournamentInfo* tournament, int64_t userScore);
  // The first tier with a positive cost holding the score; else the last tier's cost when
  // positive; else the fallback.
  static int32_t ComputeRefillCostFromTiers(const std::vector<RefillScoreTier>& tiers, int64_t userScore,
                                            int32_t fallbackCost);
  static int32_t GetTournamentRefillCoinCost(const TournamentMetadata* metadata);
  static int32_t GetTournamentRefillCoinCost(const TournamentInfo* tournament);

  // --- leaderboards ---
  // The top `limit` records; a player outside them follows with the records around them and
  // their own. Empty offline or on a failed query.
  static ServerTask<Records> GetTournamentTopRecordsAsync(std::string tournamentId,
                                                          int32_t limit = DefaultTopRecordsLimit,
                                                          int32_t aroundOwnerLimit = DefaultAroundOwnerLimit);
  // The first `limit` (3 when 0 or less) records of the period that ended at `endActiveUnix`.
  static ServerTask<Records> GetExpiredTournamentTopRecordsAsync(std::string tournamentId,
                                                                 int64_t endActiveUnix, int32_t limit = 3);
  // The player's record in the tournament (of the period that ended at `expiryUnix` when given);
  // null when there is none, and null after a logged line when the question failed.
  static ServerTask<std::shared_ptr<Record>> GetMyTournamentRecordAsync(
      std::string tournamentId, std::optional<int64_t> expiryUnix = std::nullopt);
  // The player's record; `failed` when it could not be asked, or no readable answer came (logged).
  struct MyRecordLookup {
    bool failed = false;
    std::shared_ptr<Record> record;
  };
  static ServerTask<MyRecordLookup> LookUpMyTournamentRecordAsync(std::string tournamentId,
                                                                  std::optional<int64_t> expiryUnix);
  // The owner's record in an answer: the first of its owner records, else the first of its page
  // that the owner holds.
  static std::shared_ptr<Record> OwnRecordIn(const nakama::TournamentRecordList& list, const std::string& ownerId);
  // Appends the records of owners not yet in `target`; records without an owner are never taken.
  static void AppendDeduplicated(Records& target, const Records& source);
  // The record's score as a whole number; 0 when absent or not plain decimal digits.
  static int64_t TryParseLeaderboardScoreLong(const Record* record);

  // --- finished tournaments and lists ---
  static NakamaRPCUtility::Answer<NakamaRPCUtility::GetMyTournamentAchievementsResponse>
  GetMyTournamentAchievementsAsync(bool debugLogging = false);
  static NakamaRPCUtility::Answer<NakamaRPCUtility::MarkTournamentAchievementSeenResponse>
  MarkTournamentAchievementSeenAsync(const std::string& tournamentId, bool debugLogging = false);
  static NakamaRPCUtility::Answer<NakamaRPCUtility::ListActiveTournamentsResponse> ListActiveTournamentsAsync(
      int32_t categoryStart = 1, int32_t categoryEnd = 1, int32_t limit = 100,
      std::optional<std::string> cursor = std::nullopt, bool debugLogging = false);

  // --- the castle ---
  // True when the last tournament can be entered, runs now and the player has no record in it
  // yet. A missing or failed answer to either question is false.
  static ServerTask<bool> ShouldShowCastleTournamentBannerAsync();
  // The castle's test on one answer at Unix second `now`, before the record question.
  static bool IsBannerDue(const std::shared_ptr<LastTournament>& last, int64_t now);
  // Never null: NoTournament offline or without a tournament.
  static ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> ResolveButtonNavigationAsync();
  // The route of one answer at Unix second `now`; `hasRecord` decides inside the running window.
  static TournamentButtonNavigationResult RouteFor(const std::shared_ptr<LastTournament>& last, int64_t now,
                                                   bool hasRecord);
  // True when the route needs to know whether the player has a record.
  static bool RouteNeedsRecord(const std::shared_ptr<LastTournament>& last, int64_t now);
};

}  // namespace game
