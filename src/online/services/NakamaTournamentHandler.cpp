// The tournament service.
#include "online/services/NakamaTournamentHandler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <string_view>
#include <unordered_set>

#include "core/app/GlobalVariables.h"
#include "core/config/GeneralConfig.h"
#include "engine/loop/WallClock.h"
#include "engine/system/Debug.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaManager.h"

namespace game {

namespace {

using H = NakamaTournamentHandler;
using Answer = H::Answer;
using Listed = nakama::Result<nakama::TournamentRecordList>;

// Puts the server's tournament calls behind one gate: without an online manager, client and
// session, nothing is sent and the caller gets null, false, an empty list or a failed look-up.
// GetLastTournamentAsync is the hub, as its answer sets the global current tournament id, is
// copied into the game config and feeds the banner and button decisions. Record questions go
// through two helpers that turn exceptions into failed results, so their callers test Ok alone.
// Refill prices and routes are worked out by plain functions that send nothing. Lasting state sits
// in GlobalVariables and GeneralConfig.
const std::string kTag = std::string(H::LogTag) + " ";

// An already finished task holding null, with which the wrappers that are not coroutines can
// refuse without sending a request.
Answer Refused() { return Answer::FromResult(std::shared_ptr<H::GameState>()); }

// Lower-cases its own copy of the text but not the word, which must be given in lower case:
// "Tournament ENDED" matches "ended". The unsigned char parameter matters, as tolower is undefined
// for negative values.
bool Mentions(std::string text, std::string_view word) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find(word) != std::string::npos;
}

void LogLookUpFailure(const std::string& message) {
  // Asking about a tournament that has ended is expected near its end; anything else is a fault.
  if (Mentions(message, "ended")) {
    engine::Debug::LogWarning(kTag + "GetMyTournamentRecordAsync skipped (tournament ended): " + message);
  } else {
    engine::Debug::LogError(kTag + "GetMyTournamentRecordAsync failed: " + message);
  }
}

// One records question through the client; the answer comes back on the main thread. A thrown
// exception or a failed answer both end as a failed result.
ServerTask<Listed> ListRecords(std::shared_ptr<nakama::Client> client, std::shared_ptr<nakama::Session> session,
                               std::string tournamentId, std::vector<std::string> owners, std::optional<int> limit,
                               std::optional<int64_t> expiry) {
  // A named awaitable: GCC 12 mishandles braced temporaries holding capturing lambdas.
  OnMainThread<Listed> call([client, session, tournamentId, owners, limit, expiry](OnMainThread<Listed>::Done done) {
    client->ListTournamentRecords(*session, tournamentId, owners, limit, expiry, {},
                                  [done = std::move(done)](const Listed& answer) { done(answer); });
  });
  try {
    // Awaited inside the try on purpose: returning the awaitable itself would let its exception
    // pass this catch.
    co_return co_await call;
  } catch (const std::exception& e) {
    co_return Listed::Failure(nakama::Error{0, 0, e.what()});
  }
}

// Like ListRecords, takes its arguments by value, since references could dangle once the coroutine
// is suspended.
ServerTask<Listed> ListAround(std::shared_ptr<nakama::Client> client, std::shared_ptr<nakama::Session> session,
                              std::string tournamentId, std::string owner, int limit) {
  OnMainThread<Listed> call([client, session, tournamentId, owner, limit](OnMainThread<Listed>::Done done) {
    client->ListTournamentRecordsAroundOwner(*session, tournamentId, owner, limit, std::nullopt,
                                             [done = std::move(done)](const Listed& answer) { done(answer); });
  });
  try {
    co_return co_await call;
  } catch (const std::exception& e) {
    co_return Listed::Failure(nakama::Error{0, 0, e.what()});
  }
}

template <class Entry, class Tier>
void CopyTiers(std::vector<Entry>& into, const std::vector<Tier>& from) {
  // Emptied first, so tiers of an earlier tournament do not stay. The braces below fill Entry by
  // position, so its fields must keep the order minimum, maximum, cost.
  into.clear();
  for (const Tier& t : from) into.push_back(Entry{t.MinScore, t.MaxScore, t.CoinCost});
}

}  // namespace

// Rows are lowest score, highest score and coin cost: 250 lies in 101 to 300 and costs 700. The
// last row has -1 in place of an upper bound, and its 1800 is also what the search falls back on
// when no row matches. The list is static, so the returned reference stays valid.
const std::vector<H::RefillScoreTier>& NakamaTournamentHandler::DefaultRefillScoreTiers() {
  static const std::vector<RefillScoreTier> tiers = {
      {0, 100, 350}, {101, 300, 700}, {301, 700, 1200}, {701, -1, 1800}};
  return tiers;
}

std::optional<std::pair<std::shared_ptr<nakama::Client>, std::shared_ptr<nakama::Session>>>
NakamaTournamentHandler::GetClientAndSession() {
  // Returns copies of the shared pointers, so a caller's client and session outlive its waits even
  // if the manager changes them.
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->IsOnline() || !manager->client || !manager->session) return std::nullopt;
  return std::make_pair(manager->client, manager->session);
}

// --- the current tournament ---

ServerTask<std::shared_ptr<H::LastTournament>> NakamaTournamentHandler::GetLastTournamentAsync(bool debugLogging) {
  const auto gate = GetClientAndSession();
  // A refusal here leaves the current tournament id as it was, whereas a failed or empty answer
  // below clears it.
  if (!gate) co_return nullptr;
  std::shared_ptr<LastTournament> answer =
      co_await NakamaRPCUtility::GetLastTournamentAsync(gate->first, gate->second, debugLogging);
  if (answer && answer->success && answer->tournament && !answer->tournament->Id.empty()) {
    GlobalVariables::CurrentTournamentId = answer->tournament->Id;
    ApplyTournamentToGameConfig(&*answer->tournament);
  } else {
    // Forgetting the id keeps later calls from working on a tournament the server no longer
    // confirms.
    GlobalVariables::CurrentTournamentId.reset();
    if (answer && answer->HasError()) {
      engine::Debug::LogWarning(kTag + "Get last tournament failed: " + answer->error->message);
    }
  }
  // Handed back even when unsuccessful, so callers must test success and the tournament
  // themselves.
  co_return answer;
}

void NakamaTournamentHandler::ApplyTournamentToGameConfig(const TournamentInfo* tournament) {
  // The local shared pointer keeps the config alive while section refers into it.
  const std::shared_ptr<Config> config = GeneralConfig::GameConfig;
  // A config without a tournament section is left without one; just the metadata inside a section
  // is created on demand.
  if (tournament == nullptr || config == nullptr || !config->Tournament) return;
  TournamentConfig& section = *config->Tournament;
  const TournamentInfo& t = *tournament;
  section.id = t.Id;
  section.title = t.Title;
  section.description = t.Description;
  section.category = t.Category;
  section.size = t.Size;
  section.max_size = t.MaxSize;
  section.can_enter = t.CanEnter;
  section.start_active = t.StartActive;
  section.end_active = t.EndActive;
  section.duration = t.Duration;
  section.join_required = t.JoinRequired;
  if (!t.Metadata) return;
  const TournamentMetadata& m = *t.Metadata;
  section.game_scene_background = m.GameSceneBackground;
  section.game_icon = m.GameIcon;
  section.banner = m.Banner;
  // Existing metadata is overwritten field by field and not replaced, so a field that is not
  // assigned below keeps its value.
  if (!section.metadata) section.metadata.emplace();
  TournamentMetadataEntry& entry = *section.metadata;
  // The artwork is stored twice, in the section and in its metadata, so a change to one set of
  // assignments must be made to the other.
  entry.game_scene_background = m.GameSceneBackground;
  entry.game_icon = m.GameIcon;
  entry.banner = m.Banner;
  entry.chance_price = m.ChancePrice;
  entry.loss_penalty_enabled = m.LossPenaltyEnabled;
  // An empty list is how the game data says "none".
  CopyTiers(entry.refill_score_tiers, m.RefillScoreTiers);
  if (m.LevelRange) {
    if (!entry.level_range) entry.level_range.emplace();
    entry.level_range->start_level = m.LevelRange->StartLevel;
    entry.level_range->end_level = m.LevelRange->EndLevel;
  } else {
    // Without this, the level range of an earlier tournament would go on applying to one that has
    // none.
    entry.level_range.reset();
  }
  // This runs again for each successful answer; without clearing, a list of 3 prizes would grow to
  // 6 on the second one.
  entry.prizes.clear();
  for (const NakamaRPCUtility::TournamentPrizeInfo& prize : m.Prizes) {
    TournamentPrizeEntry copy;
    copy.rank = prize.Rank;
    copy.title = prize.Title;
    copy.image_url = prize.ImageUrl;
    copy.ticket_amount = prize.TicketAmount;
    copy.grants = CopyPrizeGrants(prize.Grants);
    entry.prizes.push_back(std::move(copy));
  }
}

std::optional<TournamentPrizeGrantEntry> NakamaTournamentHandler::CopyPrizeGrants(
    const std::optional<NakamaRPCUtility::TournamentPrizeGrants>& grants) {
  // Keeps "no grants" apart from a grants record whose numbers are all zero.
  if (!grants) return std::nullopt;
  TournamentPrizeGrantEntry out;
  out.coin = grants->Coin;
  out.bombNumber = grants->BombNumber;
  out.gloveNumber = grants->GloveNumber;
  out.malletNumber = grants->MalletNumber;
  out.doubleBeesNumber = grants->DoubleBeesNumber;
  out.magicMalletNumber = grants->MagicMalletNumber;
  out.rainBowBallNumber = grants->RainBowBallNumber;
  return out;
}

// --- one play ---

ServerTask<bool> NakamaTournamentHandler::JoinTournamentAsync(std::string tournamentId) {
  if (tournamentId.empty()) {
    engine::Debug::LogWarning(kTag + "Join skipped: tournamentId is null or empty.");
    co_return false;
  }
  const auto gate = GetClientAndSession();
  if (!gate) co_return false;
  using Joined = nakama::Result<nakama::Done>;
  const std::shared_ptr<nakama::Client> client = gate->first;
  const std::shared_ptr<nakama::Session> session = gate->second;
  OnMainThread<Joined> call([client, session, tournamentId](OnMainThread<Joined>::Done done) {
    client->JoinTournament(*session, tournamentId, [done = std::move(done)](const Joined& answer) { done(answer); });
  });
  // Collects the message of a failed answer or of an exception, so both end in the one log line
  // below.
  std::string failure;
  try {
    const Joined joined = co_await call;
    if (joined.Ok()) co_return true;
    failure = joined.error.message;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  engine::Debug::LogError(kTag + "Join tournament failed: " + failure);
  co_return false;
}

Answer NakamaTournamentHandler::ResolveTournamentInProgressAsync(const std::string& tournamentId) {
  const auto gate = GetClientAndSession();
  if (tournamentId.empty() || !gate) return Refused();
  // Uses the request type of another call, of which just the tournament id is filled in.
  NakamaRPCUtility::InitTournamentGameStateRequest request;
  request.tournament_id = tournamentId;
  return NakamaRPCUtility::ResolveTournamentInProgressAsync(gate->first, gate->second, request);
}

ServerTask<std::optional<int32_t>> NakamaTournamentHandler::GetServerSelectedTournamentLevelAsync(
    std::optional<std::string> tournamentId) {
  auto gate = GetClientAndSession();
  if (!gate) co_return std::nullopt;
  // An id given by the caller wins over the global one. With neither, the server is asked for the
  // latest tournament.
  std::string id = tournamentId.value_or(GlobalVariables::CurrentTournamentId.value_or(""));
  // Tests the argument and not just the id: a caller who passes an empty string gets no look-up
  // and ends at the warning below.
  if (!tournamentId && id.empty()) {
    const std::shared_ptr<LastTournament> last = co_await GetLastTournamentAsync(false);
    if (last && last->tournament) id = last->tournament->Id;
  }
  if (id.empty()) {
    engine::Debug::LogWarning(kTag + "Select tournament level skipped: no tournament id.");
    co_return std::nullopt;
  }
  NakamaRPCUtility::SelectTournamentLevelRequest request;
  request.tournament_id = id;
  const std::shared_ptr<NakamaRPCUtility::SelectTournamentLevelResponse> answer =
      co_await NakamaRPCUtility::SelectTournamentLevelAsync(gate->first, gate->second, request);
  if (answer == nullptr) {
    engine::Debug::LogError(kTag + "Select tournament level failed: null response.");
    co_return std::nullopt;
  }
  // A success with a level id of 0 or less counts as a failure too; with no error from the server
  // it is logged as "invalid level".
  if (!answer->success || answer->HasError() || answer->level_id <= 0) {
    engine::Debug::LogWarning(kTag + "Select tournament level failed: " +
                              (answer->error ? answer->error->message : std::string("invalid level")));
    co_return std::nullopt;
  }
  co_return answer->level_id;
}

Answer NakamaTournamentHandler::PrepareTournamentPlayAsync(const std::optional<std::string>& tournamentId,
                                                           int32_t levelId) {
  const auto gate = GetClientAndSession();
  // The presence test must come before the dereference. A level id of 0 or less is refused without
  // a request.
  if (!tournamentId || tournamentId->empty() || levelId <= 0 || !gate) return Refused();
  NakamaRPCUtility::PrepareTournamentPlayRequest request;
  request.tournament_id = *tournamentId;
  request.level_id = levelId;
  return NakamaRPCUtility::PrepareTournamentPlayAsync(gate->first, gate->second, request);
}

Answer NakamaTournamentHandler::CompleteTournamentPlayAsync(const std::optional<std::string>& tournamentId,
                                                            const std::string& result, int32_t moveLimit,
                                                            int32_t movesUsed, int32_t hard, int32_t levelId) {
  const auto gate = GetClientAndSession();
  // Zero moves used is accepted, as a play may end that way, while a move limit of zero is
  // refused.
  if (!tournamentId || tournamentId->empty() || result.empty() || moveLimit <= 0 || levelId <= 0 || !gate) {
    return Refused();
  }
  NakamaRPCUtility::CompleteTournamentPlayRequest request;
  request.tournament_id = *tournamentId;
  request.result = result;
  request.move_limit = moveLimit;
  request.moves_used = movesUsed;
  request.hard = hard;
  request.level_id = levelId;
  return NakamaRPCUtility::CompleteTournamentPlayAsync(gate->first, gate->second, request);
}

Answer NakamaTournamentHandler::CompleteTournamentLoseForDisplayAsync(std::optional<std::string> tournamentId,
                                                                      int32_t moveLimit, int32_t movesUsed,
                                                                      int32_t hard, int32_t levelId) {
  // Reset before the checks, so a refused call does not leave the score of an earlier loss on
  // display.
  GlobalVariables::TournamentScoreBeforeLose = 0;
  if (!tournamentId || tournamentId->empty() || moveLimit <= 0 || levelId <= 0) co_return nullptr;
  // Read before the loss is reported, because the server may change the score then and the old
  // value could no longer be asked for.
  const std::shared_ptr<Record> mine = co_await GetMyTournamentRecordAsync(*tournamentId);
  // A missing record or a failed look-up gives 0 here, and the loss is still reported.
  GlobalVariables::TournamentScoreBeforeLose = TryParseLeaderboardScoreLong(mine.get());
  co_return co_await CompleteTournamentPlayAsync(tournamentId, "lose", moveLimit, movesUsed, hard, levelId);
}

Answer NakamaTournamentHandler::RefillTournamentChancesAsync(const std::string& tournamentId) {
  const auto gate = GetClientAndSession();
  if (tournamentId.empty() || !gate) return Refused();
  // Carries the tournament id alone; the prices worked out below are not sent with it.
  NakamaRPCUtility::RefillTournamentChancesRequest request;
  request.tournament_id = tournamentId;
  return NakamaRPCUtility::RefillTournamentChancesAsync(gate->first, gate->second, request);
}

// --- refill prices ---

int32_t NakamaTournamentHandler::ComputeRefillCostFromTiers(const std::vector<RefillScoreTier>& tiers,
                                                            int64_t userScore, int32_t fallbackCost) {
  // The first row that covers the score and has a positive cost wins, so the order of the rows
  // matters where they overlap. With the default tiers a score of 250 passes the first row and
  // gives 700. A row with a cost of 0 or less is passed over even when it covers the score.
  if (tiers.empty()) return fallbackCost;
  for (const RefillScoreTier& tier : tiers) {
    if (tier.CoinCost > 0 && tier.Covers(userScore)) return tier.CoinCost;
  }
  // Reached when no row fits: with rows ending at 300 and a last cost of 700, a score of 5000
  // still pays 700. The fallback is used when that last cost is not positive.
  return tiers.back().CoinCost > 0 ? tiers.back().CoinCost : fallbackCost;
}

int32_t NakamaTournamentHandler::GetTournamentRefillCoinCostByScore(const TournamentMetadata* metadata,
                                                                    int64_t userScore) {
  // The tournament's own tiers replace the default list as a whole; the two are not mixed. The
  // flat price then serves just as the fallback.
  const std::vector<RefillScoreTier>& tiers =
      metadata != nullptr && !metadata->RefillScoreTiers.empty() ? metadata->RefillScoreTiers : DefaultRefillScoreTiers();
  return ComputeRefillCostFromTiers(tiers, userScore, GetTournamentRefillCoinCost(metadata));
}

int32_t NakamaTournamentHandler::GetTournamentRefillCoinCostByScore(const TournamentInfo* tournament,
                                                                    int64_t userScore) {
  // A missing tournament and missing metadata both become null, which leads to the default tiers.
  return GetTournamentRefillCoinCostByScore(tournament && tournament->Metadata ? &*tournament->Metadata : nullptr,
                                            userScore);
}

int32_t NakamaTournamentHandler::GetTournamentRefillCoinCost(const TournamentMetadata* metadata) {
  // A price of 0 or less is read as not set, so it does not make the refill free.
  return metadata != nullptr && metadata->ChancePrice > 0 ? metadata->ChancePrice : DefaultTournamentRefillCoinCost;
}

int32_t NakamaTournamentHandler::GetTournamentRefillCoinCost(const TournamentInfo* tournament) {
  return GetTournamentRefillCoinCost(tournament && tournament->Metadata ? &*tournament->Metadata : nullptr);
}

// --- leaderboards ---

void NakamaTournamentHandler::AppendDeduplicated(Records& target, const Records& source) {
  // Seeded with the owners already in target, whose records keep their place. Adding B, C, C to A,
  // B gives A, B, C. Source must not be the same list as target, as appending would invalidate the
  // loop over it.
  std::unordered_set<std::string> owners;
  for (const Record& r : target) {
    if (!r.owner_id.empty()) owners.insert(r.owner_id);
  }
  for (const Record& r : source) {
    // The insert both tests and marks the owner, so repeats within source are dropped as well.
    // Records without an owner are left out.
    if (r.owner_id.empty() || !owners.insert(r.owner_id).second) continue;
    target.push_back(r);
  }
}

int64_t NakamaTournamentHandler::TryParseLeaderboardScoreLong(const Record* record) {
  if (record == nullptr) return 0;
  std::string_view text = record->score;
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars takes neither leading spaces nor a plus sign, so both are removed first: " +1200 "
  // gives 1200.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: "12.5" stops at the point and gives 0, and so does
  // a value beyond 64 bits. A caller cannot tell these from a real score of 0.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

std::shared_ptr<H::Record> NakamaTournamentHandler::OwnRecordIn(const nakama::TournamentRecordList& list,
                                                                const std::string& ownerId) {
  // Taken without comparing owners, so the list must have been asked for with this one owner. The
  // search by id below serves when the server filled just the general records.
  if (!list.owner_records.empty()) return std::make_shared<Record>(list.owner_records.front());
  const auto own = std::find_if(list.records.begin(), list.records.end(),
                                [&ownerId](const Record& r) { return r.owner_id == ownerId; });
  return own != list.records.end() ? std::make_shared<Record>(*own) : nullptr;
}

ServerTask<H::Records> NakamaTournamentHandler::GetTournamentTopRecordsAsync(std::string tournamentId,
                                                                             int32_t limit, int32_t aroundOwnerLimit) {
  const auto gate = GetClientAndSession();
  if (tournamentId.empty() || !gate) co_return Records{};
  // Zero or a negative limit means the default, not an empty list.
  if (limit <= 0) limit = DefaultTopRecordsLimit;
  const std::string owner = gate->second->UserId();
  // Named arguments: GCC 12 cannot keep braced lists alive across a suspension.
  const std::vector<std::string> noOwners;
  std::vector<std::string> owners;
  owners.push_back(owner);
  const Listed top = co_await ListRecords(gate->first, gate->second, tournamentId, noOwners, limit, std::nullopt);
  if (!top.Ok()) {
    engine::Debug::LogError(kTag + "ListTournamentRecordsAsync failed: " + top.error.message);
    // If either of the two basic questions fails, the result is empty instead of a partial board.
    co_return Records{};
  }
  const Listed mine = co_await ListRecords(gate->first, gate->second, tournamentId, owners, 1, std::nullopt);
  if (!mine.Ok()) {
    engine::Debug::LogError(kTag + "ListTournamentRecordsAsync failed: " + mine.error.message);
    co_return Records{};
  }
  std::shared_ptr<Record> own;
  if (!mine.value->owner_records.empty()) {
    own = std::make_shared<Record>(mine.value->owner_records.front());
  } else if (!mine.value->records.empty()) {
    own = std::make_shared<Record>(mine.value->records.front());
  }
  const Records& page = top.value->records;
  // Decides whether more has to be fetched: a player already on the top page needs neither the
  // neighbours nor a record of their own added.
  const bool amongTop = own != nullptr && std::any_of(page.begin(), page.end(), [&own](const Record& r) {
                          return r.owner_id == own->owner_id;
                        });
  Records result;
  // Even the first page goes through the filter, which drops records without an owner.
  AppendDeduplicated(result, page);
  // With top A, B, C and a player P whose neighbours are O and Q, the result is A, B, C, O, P, Q.
  // It may thus be longer than limit, and records after the top page need not follow on in rank.
  if (!amongTop) {
    if (aroundOwnerLimit > 0) {
      const Listed around = co_await ListAround(gate->first, gate->second, tournamentId, owner, aroundOwnerLimit);
      if (around.Ok()) {
        AppendDeduplicated(result, around.value->records);
        AppendDeduplicated(result, around.value->owner_records);
      } else {
        // The neighbours are an extra, so their failure costs a warning and the top page is still
        // returned.
        engine::Debug::LogWarning(kTag + "ListTournamentRecordsAroundOwnerAsync failed: " + around.error.message);
      }
    }
    // Puts the player at the end when the neighbours were not asked for or did not come. When P is
    // already in the list, the filter drops this second copy.
    if (own) {
      Records ownRecord;
      ownRecord.push_back(*own);
      AppendDeduplicated(result, ownRecord);
    }
  }
  if (result.empty()) {
    engine::Debug::LogWarning(kTag + "Leaderboard final list is empty for tournament=" + tournamentId);
  }
  co_return result;
}

ServerTask<H::Records> NakamaTournamentHandler::GetExpiredTournamentTopRecordsAsync(std::string tournamentId,
                                                                                    int64_t endActiveUnix,
                                                                                    int32_t limit) {
  const auto gate = GetClientAndSession();
  if (tournamentId.empty() || endActiveUnix <= 0 || !gate) co_return Records{};
  // Expired boards have their own default of 3, apart from DefaultTopRecordsLimit.
  if (limit <= 0) limit = 3;
  const std::vector<std::string> noOwners;
  // The end time is passed as the expiry, which selects the records of that finished run.
  const Listed listed = co_await ListRecords(gate->first, gate->second, tournamentId, noOwners, limit, endActiveUnix);
  if (!listed.Ok()) {
    engine::Debug::LogError(kTag + "List expired tournament records failed: " + listed.error.message);
    co_return Records{};
  }
  Records out = listed.value->records;
  // Cuts a longer answer down to the limit, which is positive by now, so the cast cannot wrap; a
  // shorter answer is not padded.
  if (out.size() > static_cast<size_t>(limit)) out.resize(static_cast<size_t>(limit));
  co_return out;
}

ServerTask<H::MyRecordLookup> NakamaTournamentHandler::LookUpMyTournamentRecordAsync(
    std::string tournamentId, std::optional<int64_t> expiryUnix) {
  const auto gate = GetClientAndSession();
  // The first field says that the question went unanswered, which a null record alone could not
  // tell from a player without one.
  if (tournamentId.empty() || !gate) co_return MyRecordLookup{true, nullptr};
  const std::string owner = gate->second->UserId();
  std::vector<std::string> owners;
  owners.push_back(owner);
  const Listed answer = co_await ListRecords(gate->first, gate->second, tournamentId, owners, 1, expiryUnix);
  if (!answer.Ok()) {
    LogLookUpFailure(answer.error.message);
    co_return MyRecordLookup{true, nullptr};
  }
  co_return MyRecordLookup{false, OwnRecordIn(*answer.value, owner)};
}

ServerTask<std::shared_ptr<H::Record>> NakamaTournamentHandler::GetMyTournamentRecordAsync(
    std::string tournamentId, std::optional<int64_t> expiryUnix) {
  const MyRecordLookup found = co_await LookUpMyTournamentRecordAsync(tournamentId, expiryUnix);
  // Drops the failed flag, so null means either no record or no answer. Callers who must tell them
  // apart use LookUpMyTournamentRecordAsync.
  co_return found.record;
}

// --- finished tournaments and lists ---

NakamaRPCUtility::Answer<NakamaRPCUtility::GetMyTournamentAchievementsResponse>
NakamaTournamentHandler::GetMyTournamentAchievementsAsync(bool debugLogging) {
  const auto gate = GetClientAndSession();
  // The null is wrapped in a finished task, as this is no coroutine and cannot return it by
  // co_return.
  if (!gate) return NakamaRPCUtility::Answer<NakamaRPCUtility::GetMyTournamentAchievementsResponse>::FromResult(nullptr);
  return NakamaRPCUtility::GetMyTournamentAchievementsAsync(gate->first, gate->second, debugLogging);
}

NakamaRPCUtility::Answer<NakamaRPCUtility::MarkTournamentAchievementSeenResponse>
NakamaTournamentHandler::MarkTournamentAchievementSeenAsync(const std::string& tournamentId, bool debugLogging) {
  const auto gate = GetClientAndSession();
  if (tournamentId.empty() || !gate) {
    return NakamaRPCUtility::Answer<NakamaRPCUtility::MarkTournamentAchievementSeenResponse>::FromResult(nullptr);
  }
  return NakamaRPCUtility::MarkTournamentAchievementSeenAsync(gate->first, gate->second, tournamentId, debugLogging);
}

NakamaRPCUtility::Answer<NakamaRPCUtility::ListActiveTournamentsResponse>
NakamaTournamentHandler::ListActiveTournamentsAsync(int32_t categoryStart, int32_t categoryEnd, int32_t limit,
                                                    std::optional<std::string> cursor, bool debugLogging) {
  const auto gate = GetClientAndSession();
  if (!gate) co_return nullptr;
  std::shared_ptr<NakamaRPCUtility::ListActiveTournamentsResponse> answer =
      co_await NakamaRPCUtility::ListActiveTournamentsAsync(gate->first, gate->second, categoryStart, categoryEnd,
                                                            limit, cursor, debugLogging);
  // The reason this call awaits its answer when the two above pass their task on: the error is
  // logged here, and the answer is still returned with it.
  if (answer && answer->HasError()) {
    engine::Debug::LogWarning(kTag + "List tournaments failed: " + answer->error->message);
  }
  co_return answer;
}

// --- the castle ---

bool NakamaTournamentHandler::IsBannerDue(const std::shared_ptr<LastTournament>& last, int64_t now) {
  if (last == nullptr || !last->success || !last->tournament) return false;
  const TournamentInfo& t = *last->tournament;
  // The start belongs to the period and the end does not: from 1000 to 2000, the banner is due at
  // 1000 and 1999 but not at 2000. Unlike the button's route, it also asks for CanEnter.
  return !t.Id.empty() && t.CanEnter && t.StartActive <= now && now < t.EndActive;
}

ServerTask<bool> NakamaTournamentHandler::ShouldShowCastleTournamentBannerAsync() {
  if (!GetClientAndSession()) co_return false;
  const std::shared_ptr<LastTournament> last = co_await GetLastTournamentAsync(false);
  // Tested before the record look-up, so a banner that is not due costs no second request.
  if (!IsBannerDue(last, engine::WallClock::UnixSeconds())) co_return false;
  // A player who already has a record there has joined; an unanswered question shows nothing
  // rather than a banner that may be wrong.
  const MyRecordLookup own = co_await LookUpMyTournamentRecordAsync(last->tournament->Id, std::nullopt);
  co_return !own.failed && own.record == nullptr;
}

bool NakamaTournamentHandler::RouteNeedsRecord(const std::shared_ptr<LastTournament>& last, int64_t now) {
  if (last == nullptr || !last->success || !last->tournament || last->tournament->Id.empty()) return false;
  // Must stay the same period as the last branch of RouteFor. If it were narrower, hasRecord would
  // be false there without having been asked, and a player who has joined would be sent to the
  // banner.
  return last->tournament->StartActive <= now && now < last->tournament->EndActive;
}

TournamentButtonNavigationResult NakamaTournamentHandler::RouteFor(const std::shared_ptr<LastTournament>& last,
                                                                  int64_t now, bool hasRecord) {
  TournamentButtonNavigationResult result;
  // Leaves the route at its initial value and the tournament unset when there is nothing to open.
  if (last == nullptr || !last->success || !last->tournament || last->tournament->Id.empty()) return result;
  const TournamentInfo& t = *last->tournament;
  result.Tournament = t;
  // For a period from 1000 to 2000, 999 gives the upcoming banner and 2000 the dialog; in between,
  // hasRecord decides.
  if (now < t.StartActive) {
    result.Route = TournamentButtonRoute::OpenBannerUpcoming;
  } else if (now >= t.EndActive) {
    result.Route = TournamentButtonRoute::OpenTournamentDlg;
  } else {
    result.Route = hasRecord ? TournamentButtonRoute::OpenTournamentDlg : TournamentButtonRoute::OpenBannerInProgress;
  }
  return result;
}

ServerTask<std::shared_ptr<TournamentButtonNavigationResult>> NakamaTournamentHandler::ResolveButtonNavigationAsync() {
  // Without a connection the caller still gets a result object, not null.
  if (!GetClientAndSession()) co_return std::make_shared<TournamentButtonNavigationResult>();
  const std::shared_ptr<LastTournament> last = co_await GetLastTournamentAsync(false);
  // Read once, after the wait for the tournament, and used for both decisions. A second reading
  // after the record look-up could fall past the end and disagree with the first.
  const int64_t now = engine::WallClock::UnixSeconds();
  bool hasRecord = false;
  if (RouteNeedsRecord(last, now)) {
    // A failed look-up counts as no record here and leads to the in-progress banner, whereas the
    // castle banner stays hidden in that case.
    hasRecord = co_await GetMyTournamentRecordAsync(last->tournament->Id) != nullptr;
  }
  co_return std::make_shared<TournamentButtonNavigationResult>(RouteFor(last, now, hasRecord));
}

}  // namespace game
