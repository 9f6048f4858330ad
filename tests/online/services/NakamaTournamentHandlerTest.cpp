// The player's own tournament record and the castle banner's question, against scripted server
// answers on loopback and against the local game server.
#include "online/services/NakamaTournamentHandler.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app/GlobalVariables.h"
#include "core/app/MainThreadDispatcher.h"
#include "core/config/GeneralConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaManager.h"
#include "support/EngineFixture.h"
#include "support/FakeNakamaServer.h"
#include "support/ScriptedNakama.h"
#include "support/LocalGameServer.h"
#include "support/ScopedDataDir.h"

namespace {

using game::NakamaTournamentHandler;
using json = nlohmann::json;
using testing_support::CannedAnswer;
using testing_support::FinishTask;

// A running tournament open to the player, as the server function describes it.
std::string RunningTournament(const std::string& id) {
  // The function's answer travels as a string inside the outer JSON, so it is dumped twice: once
  // to make the payload text and once for the body that carries it.
  const json answer{{"success", true},
                    {"tournament",
                     {{"id", id}, {"can_enter", true}, {"start_active", 1000}, {"end_active", 2000000000}}}};
  return json{{"payload", answer.dump()}}.dump();
}

class ScriptedTournament : public testing_support::EngineFixture {
 protected:
  ScriptedTournament() {
    testing_support::SignInAgainst(manager, server);
    // By default a tournament named "cup" is running. A test that needs another answer calls
    // Answer again for the same route, and that one takes its place.
    server.Answer("POST /v2/rpc/get_last_tournament_rpc", {200, RunningTournament("cup")});
  }

  // A task that did not finish also gives false, but the expectation above has then already failed
  // the test, so it cannot pass for a real "no".
  bool BannerDue() {
    game::ServerTask<bool> task = NakamaTournamentHandler::ShouldShowCastleTournamentBannerAsync();
    EXPECT_TRUE(FinishTask(task));
    return task.IsDone() && task.Result();
  }
  // The owners the records question named.
  std::vector<std::string> OwnersAsked() {
    // Goes through the requests the server has seen and takes each owner_ids value sent to the
    // cup's records route. An empty result means that no owner was asked about there.
    std::vector<std::string> owners;
    for (const auto& seen : server.Seen()) {
      if (seen.path != "/v2/tournament/cup") continue;
      for (const auto& [name, value] : seen.params) {
        if (name == "owner_ids") owners.push_back(value);
      }
    }
    return owners;
  }

  // Members are built in this order, so go must stand before manager, which is added to it. The
  // constructor body then signs the finished manager in against the finished server.
  testing_support::ScopedDataDir data;
  testing_support::FakeNakamaHttp server;
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& manager = go.AddComponent<game::NakamaManager>();
};

TEST_F(ScriptedTournament, APlayerWithoutARecordIsShownTheBanner) {
  // The one record belongs to u9, while the player is u1. A record in the answer is not enough; it
  // has to be the player's own.
  server.Answer("GET /v2/tournament/cup", {200, R"({"records":[{"owner_id":"u9","score":"900"}]})"});
  EXPECT_TRUE(BannerDue());
  EXPECT_EQ(OwnersAsked(), std::vector<std::string>{"u1"});
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ScriptedTournament, APlayerWhoAlreadyScoredIsNotShownTheBanner) {
  // The player's record may come in either list: apart under owner_records, or among the others
  // under records. Both must keep the banner away.
  for (const char* records : {R"({"owner_records":[{"owner_id":"u1","score":"40"}]})",
                              R"({"records":[{"owner_id":"u9","score":"900"},{"owner_id":"u1","score":"40"}]})"}) {
    server.Answer("GET /v2/tournament/cup", {200, records});
    EXPECT_FALSE(BannerDue()) << records;
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ScriptedTournament, AnUnansweredRecordQuestionShowsNoBannerAndSaysWhy) {
  // A server error, a body that is not JSON, and JSON whose records field is a string instead of a
  // list. In all three it stays unknown whether the player has scored, and unknown must not be
  // taken for "no record", which would show the banner.
  for (const CannedAnswer& answer : {CannedAnswer{500, R"({"code":13,"message":"Internal Server Error"})"},
                                     CannedAnswer{200, "not json"}, CannedAnswer{200, R"({"records":"u1"})"}}) {
    // Cleared for each answer, so that a line left by the one before cannot satisfy the check.
    log.Clear();
    server.Answer("GET /v2/tournament/cup", answer);
    EXPECT_FALSE(BannerDue()) << answer.body;
    EXPECT_TRUE(log.Contains("[NakamaTournament] GetMyTournamentRecordAsync failed: ")) << answer.body;
  }
}

TEST_F(ScriptedTournament, AQuestionAboutAnEndedTournamentIsOnlyAWarning) {
  server.Answer("GET /v2/tournament/cup", {400, R"({"code":3,"message":"Tournament has ended."})"});
  game::ServerTask<std::shared_ptr<NakamaTournamentHandler::Record>> task =
      NakamaTournamentHandler::GetMyTournamentRecordAsync("cup");
  ASSERT_TRUE(FinishTask(task));
  // The caller gets the same null as for a missing record; only the log tells the two apart, and
  // it must hold no error.
  EXPECT_EQ(task.Result(), nullptr);
  EXPECT_TRUE(log.Contains("GetMyTournamentRecordAsync skipped (tournament ended): Tournament has ended."));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ScriptedTournament, NoRunningTournamentAsksNothingMore) {
  server.Answer("POST /v2/rpc/get_last_tournament_rpc", {200, json{{"payload", R"({"success":true})"}}.dump()});
  EXPECT_FALSE(BannerDue());
  EXPECT_TRUE(OwnersAsked().empty());
}

TEST_F(ScriptedTournament, TheFetchFollowsTheAnswerAndWarnsOnlyOfARealError) {
  struct Case {
    const char* payload;
    const char* warning;  // null: none
  };
  // A missing tournament and one with an empty id are both a quiet "none running". An error counts
  // as real when it has a code other than 0 or a message: code 0 with an empty message is silent,
  // while code 2 alone or "storage down" alone gives one warning.
  const Case cases[] = {
      {R"({"success":true})", nullptr},
      {R"({"success":true,"tournament":{"id":""}})", nullptr},
      {R"({"success":false,"error":{"code":0,"message":""}})", nullptr},
      {R"({"success":false,"error":{"code":2,"message":""}})", "[NakamaTournament] Get last tournament failed: "},
      {R"({"success":false,"error":{"code":0,"message":"storage down"}})",
       "[NakamaTournament] Get last tournament failed: storage down"},
  };
  for (const Case& c : cases) {
    log.Clear();
    // An old id is set each time, so that the check below sees it being cleared, in the failed
    // cases as well as in the empty ones.
    game::GlobalVariables::CurrentTournamentId = "old";
    server.Answer("POST /v2/rpc/get_last_tournament_rpc", {200, json{{"payload", c.payload}}.dump()});
    game::ServerTask<std::shared_ptr<NakamaTournamentHandler::LastTournament>> task =
        NakamaTournamentHandler::GetLastTournamentAsync();
    ASSERT_TRUE(FinishTask(task)) << c.payload;
    // An answer that reports failure is still handed to the caller; null is what a fetch made
    // offline gives.
    EXPECT_NE(task.Result(), nullptr) << c.payload;
    EXPECT_FALSE(game::GlobalVariables::CurrentTournamentId.has_value()) << c.payload;
    if (c.warning) {
      EXPECT_EQ(log.Count(engine::LogType::Warning), 1u) << c.payload;
      EXPECT_TRUE(log.Contains(c.warning)) << c.payload;
    } else {
      EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << c.payload;
    }
  }
}

TEST_F(ScriptedTournament, OfflineTheFetchAsksNothingAndKeepsTheCurrentId) {
  manager.isOnline = false;
  game::GlobalVariables::CurrentTournamentId = "cup";
  game::ServerTask<std::shared_ptr<NakamaTournamentHandler::LastTournament>> task =
      NakamaTournamentHandler::GetLastTournamentAsync();
  ASSERT_TRUE(FinishTask(task));
  EXPECT_EQ(task.Result(), nullptr);
  // Offline there is no answer that could say the tournament is over, so the id stays, unlike
  // after an answer without a tournament.
  EXPECT_EQ(game::GlobalVariables::CurrentTournamentId, "cup");
  EXPECT_TRUE(server.Seen().empty());
}

TEST_F(ScriptedTournament, ARunningTournamentBecomesTheCurrentOneAndIsCopied) {
  // The fetch copies the tournament into this shared config, so the test puts a fresh one there
  // and reads the values back from it.
  game::GeneralConfig::GameConfig = std::make_shared<game::Config>();
  game::ServerTask<std::shared_ptr<NakamaTournamentHandler::LastTournament>> task =
      NakamaTournamentHandler::GetLastTournamentAsync();
  ASSERT_TRUE(FinishTask(task));
  EXPECT_EQ(game::GlobalVariables::CurrentTournamentId, "cup");
  EXPECT_EQ(game::GeneralConfig::GameConfig->Tournament->id, "cup");
  EXPECT_EQ(game::GeneralConfig::GameConfig->Tournament->end_active, 2000000000);
}

TEST_F(ScriptedTournament, CallsWithoutALevelOrMovesAskNothing) {
  // The first two calls pass 0 for the level. The loss has level 20 but 0 as its last argument,
  // where the loss that goes through further down passes 12. Each must end with null before any
  // request is made.
  game::ServerTask<std::shared_ptr<NakamaTournamentHandler::GameState>> prepare =
      NakamaTournamentHandler::PrepareTournamentPlayAsync(std::string("cup"), 0);
  game::ServerTask<std::shared_ptr<NakamaTournamentHandler::GameState>> complete =
      NakamaTournamentHandler::CompleteTournamentPlayAsync(std::string("cup"), "win", 0, 3, 1, 12);
  game::ServerTask<std::shared_ptr<NakamaTournamentHandler::GameState>> lose =
      NakamaTournamentHandler::CompleteTournamentLoseForDisplayAsync(std::string("cup"), 20, 3, 1, 0);
  // Pointers let the loop wait on the three tasks themselves and not on copies.
  for (auto* task : {&prepare, &complete, &lose}) {
    ASSERT_TRUE(FinishTask(*task));
    EXPECT_EQ(task->Result(), nullptr);
  }
  EXPECT_TRUE(server.Seen().empty());
}

TEST_F(ScriptedTournament, ALevelOfZeroIsNoLevel) {
  // The server reports success here, so the level itself has to be checked: 0 gives no value and a
  // log line, where 17 below is passed on.
  server.Answer("POST /v2/rpc/select_tournament_level_rpc",
                {200, json{{"payload", R"({"success":true,"level_id":0})"}}.dump()});
  game::ServerTask<std::optional<int32_t>> task =
      NakamaTournamentHandler::GetServerSelectedTournamentLevelAsync(std::string("cup"));
  ASSERT_TRUE(FinishTask(task));
  EXPECT_FALSE(task.Result().has_value());
  EXPECT_TRUE(log.Contains("[NakamaTournament] Select tournament level failed: invalid level"));

  server.Answer("POST /v2/rpc/select_tournament_level_rpc",
                {200, json{{"payload", R"({"success":true,"level_id":17})"}}.dump()});
  // With neither a current id nor one in the call, the handler has to learn the tournament first.
  // The default answer from the constructor gives it "cup".
  game::GlobalVariables::CurrentTournamentId.reset();
  task = NakamaTournamentHandler::GetServerSelectedTournamentLevelAsync(std::nullopt);
  ASSERT_TRUE(FinishTask(task));
  EXPECT_EQ(task.Result(), 17);
  EXPECT_EQ(game::GlobalVariables::CurrentTournamentId, "cup") << "the last tournament was fetched first";
}

TEST_F(ScriptedTournament, TheLossWithDisplayKeepsTheScoreFromJustBefore) {
  // The player's record says 340 and the completed loss then answers 290. The display needs both,
  // so the 340 has to be read before the loss changes it.
  server.Answer("GET /v2/tournament/cup", {200, R"({"owner_records":[{"owner_id":"u1","score":"340"}]})"});
  server.Answer("POST /v2/rpc/complete_tournament_play_rpc",
                {200, json{{"payload", R"({"success":true,"score":290})"}}.dump()});
  game::GlobalVariables::TournamentScoreBeforeLose = 99;
  game::ServerTask<std::shared_ptr<NakamaTournamentHandler::GameState>> task =
      NakamaTournamentHandler::CompleteTournamentLoseForDisplayAsync(std::string("cup"), 20, 3, 1, 12);
  // Checked before any step is run: the call itself sets the old 99 to 0, so a score from an
  // earlier loss is not shown while the new one is on its way. After FinishTask it would already
  // be 340.
  EXPECT_EQ(game::GlobalVariables::TournamentScoreBeforeLose, 0);
  ASSERT_TRUE(FinishTask(task));
  ASSERT_NE(task.Result(), nullptr);
  EXPECT_EQ(task.Result()->score, 290);
  EXPECT_EQ(game::GlobalVariables::TournamentScoreBeforeLose, 340);
}

// --- against the local game server ---

class LocalTournament : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.output();
    game::MainThreadDispatcher::Instance();
    nakama::ClientOptions options;
    options.port = server.port();
    options.serverKey = servertest::ServerProcess::kServerKey;
    manager.client = std::make_shared<nakama::Client>(options);
    std::promise<std::shared_ptr<nakama::Session>> signedIn;
    manager.client->AuthenticateDevice("tournament-device-1", std::nullopt, true, {},
                                       [&signedIn](const auto& r) { signedIn.set_value(r.Ok() ? *r.value : nullptr); });
    // get() blocks this thread without running a frame, so sign-in uses the client directly and
    // its callback must not wait for one. A refused sign-in hands over null, which the next line
    // catches.
    manager.session = signedIn.get_future().get();
    ASSERT_NE(manager.session, nullptr);
    // Set by hand, as the client and session were put in directly; while it is false the handler
    // asks the server nothing.
    manager.isOnline = true;
  }

  // Null means that the player has no record, or that the task did not finish, in which case the
  // expectation has already failed.
  std::shared_ptr<NakamaTournamentHandler::Record> MyRecord() {
    game::ServerTask<std::shared_ptr<NakamaTournamentHandler::Record>> task =
        NakamaTournamentHandler::GetMyTournamentRecordAsync("spring cup");
    EXPECT_TRUE(FinishTask(task));
    return task.IsDone() ? task.Result() : nullptr;
  }

  testing_support::ScopedDataDir data;
  servertest::ServerProcess server{servertest::ServerOptions{true, true, {}, {}}};
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& manager = go.AddComponent<game::NakamaManager>();
};

TEST_F(LocalTournament, ThePlayersRecordIsFoundOnceTheyHaveScored) {
  // Someone else's score is not the player's.
  server.ServerRpc("test_tournament_record_rpc",
                   {{"tournament_id", "spring cup"}, {"user_id", "00000000-0000-4000-8000-000000000001"}, {"score", 900}});
  // The tournament now holds a score of 900, but not the player's, so there is still nothing to
  // find.
  EXPECT_EQ(MyRecord(), nullptr);
  server.ServerRpc("test_tournament_record_rpc", {{"tournament_id", "spring cup"},
                                                  {"user_id", manager.session->UserId()},
                                                  {"username", "roya"},
                                                  {"score", 250}});
  const std::shared_ptr<NakamaTournamentHandler::Record> mine = MyRecord();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->owner_id, manager.session->UserId());
  EXPECT_EQ(mine->score, "250");
  // 250 stands below the other player's 900, hence second. Score and rank are text in a record, so
  // they are compared as strings.
  EXPECT_EQ(mine->rank, "2");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}


// An owner id the server takes, numbered.
std::string Owner(int n) {
  char id[40];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
  return id;
}

class LocalLeaderboard : public LocalTournament {
 protected:
  // `count` records scored count..1; the player holds rank `playerRank`.
  void Fill(int count, int playerRank) {
    // The period runs from 1000 to 4000001000, an end that is needed again when a single period is
    // asked for. The duration does not fit in 32 bits, hence the LL.
    server.ServerRpc("create_tournament_rpc", {{"id", "board"}, {"start_time", 1000}, {"duration", 4000000000LL}});
    json records = json::array();
    // Scores fall by ten from one rank to the next, so no two are equal and each rank is certain.
    // With 300 records, rank 1 has 3000 and rank 250 has 510. A playerRank of 0 matches no rank
    // and leaves the player out.
    for (int rank = 1; rank <= count; ++rank) {
      const std::string owner = rank == playerRank ? manager.session->UserId() : Owner(rank);
      records.push_back({{"user_id", owner}, {"score", (count - rank + 1) * 10}});
    }
    server.ServerRpc("test_tournament_records_rpc", {{"tournament_id", "board"}, {"records", records}});
  }
  NakamaTournamentHandler::Records Board(int limit, int around) {
    game::ServerTask<NakamaTournamentHandler::Records> task =
        NakamaTournamentHandler::GetTournamentTopRecordsAsync("board", limit, around);
    EXPECT_TRUE(FinishTask(task));
    return task.IsDone() ? task.Result() : NakamaTournamentHandler::Records{};
  }
  // Covers from up to but not including to, and stops at the end of the list. A board that is too
  // short gives fewer ranks and fails the comparison instead of being read past its end.
  static std::vector<std::string> Ranks(const NakamaTournamentHandler::Records& records, size_t from, size_t to) {
    std::vector<std::string> out;
    for (size_t i = from; i < to && i < records.size(); ++i) out.push_back(records[i].rank);
    return out;
  }
};

TEST_F(LocalLeaderboard, APlayerAmongTheTopGetsTheTopOnly) {
  Fill(100, 3);
  // Any question around the player would fail and say so.
  server.SetFaults({{"route_errors", {{"tournament_around", 13}}}});
  const NakamaTournamentHandler::Records board = Board(100, 10);
  ASSERT_EQ(board.size(), 100u);
  // Index 2 is rank 3, the place given to the player by Fill.
  EXPECT_EQ(board[2].owner_id, manager.session->UserId());
  EXPECT_EQ(board.back().rank, "100");
  EXPECT_FALSE(log.Contains("AroundOwner"));
}

TEST_F(LocalLeaderboard, APlayerFarBelowFollowsTheTopWithTheRecordsAroundThem) {
  Fill(300, 250);
  const NakamaTournamentHandler::Records board = Board(100, 10);
  // 100 from the top and 10 around the player. Those ten are ranks 246 to 255, four above the
  // player and five below, so none of them overlaps with the top.
  ASSERT_EQ(board.size(), 110u) << "the own record is among those around, so it is not added again";
  EXPECT_EQ(board[99].rank, "100");
  EXPECT_EQ(Ranks(board, 100, 110),
            (std::vector<std::string>{"246", "247", "248", "249", "250", "251", "252", "253", "254", "255"}));
  EXPECT_EQ(std::count_if(board.begin(), board.end(),
                          [this](const auto& r) { return r.owner_id == manager.session->UserId(); }),
            1);
}

TEST_F(LocalLeaderboard, AFailedQuestionAroundThePlayerLeavesTheTopAndTheirOwnRecord) {
  Fill(300, 250);
  server.SetFaults({{"route_errors", {{"tournament_around", 13}}}});
  const NakamaTournamentHandler::Records board = Board(100, 10);
  // The top 100 and the player's own record. As the question around the player failed, that record
  // has to come from another answer, and one failed part does not cost the caller the rest.
  ASSERT_EQ(board.size(), 101u);
  EXPECT_EQ(board.back().owner_id, manager.session->UserId());
  EXPECT_EQ(board.back().rank, "250");
  EXPECT_TRUE(log.Contains("[NakamaTournament] ListTournamentRecordsAroundOwnerAsync failed: "));
}

TEST_F(LocalLeaderboard, AnEndedPeriodGivesThreeRecordsUnlessAskedForMore) {
  Fill(5, 5);
  // Start plus duration as given in Fill. A period is found by its exact end, so one second less,
  // asked further down, finds nothing.
  const int64_t end = 1000 + 4000000000LL;
  // Five records are there. A limit of 0 stands for the default of three, while 4 is taken as it
  // is.
  for (const auto& [limit, expected] : {std::pair{0, 3u}, std::pair{4, 4u}}) {
    game::ServerTask<NakamaTournamentHandler::Records> task =
        NakamaTournamentHandler::GetExpiredTournamentTopRecordsAsync("board", end, limit);
    ASSERT_TRUE(FinishTask(task));
    EXPECT_EQ(task.Result().size(), expected) << limit;
  }
  game::ServerTask<NakamaTournamentHandler::Records> other =
      NakamaTournamentHandler::GetExpiredTournamentTopRecordsAsync("board", end - 1, 0);
  ASSERT_TRUE(FinishTask(other));
  EXPECT_TRUE(other.Result().empty()) << "no record of another period";
}

TEST_F(LocalLeaderboard, JoiningGivesThePlayerAnEmptyRecord) {
  // Rank 0 leaves the player out, so the two records belong to others. Joining then adds the
  // player with a score of 0 below both, which makes rank 3.
  Fill(2, 0);
  for (const auto& [id, joined] : {std::pair{"board", true}, std::pair{"no such cup", false}}) {
    game::ServerTask<bool> task = NakamaTournamentHandler::JoinTournamentAsync(id);
    ASSERT_TRUE(FinishTask(task));
    EXPECT_EQ(task.Result(), joined) << id;
  }
  EXPECT_TRUE(log.Contains("[NakamaTournament] Join tournament failed: Tournament not found."));
  game::ServerTask<std::shared_ptr<NakamaTournamentHandler::Record>> mine =
      NakamaTournamentHandler::GetMyTournamentRecordAsync("board");
  ASSERT_TRUE(FinishTask(mine));
  ASSERT_NE(mine.Result(), nullptr);
  EXPECT_EQ(mine.Result()->score, "0");
  EXPECT_EQ(mine.Result()->rank, "3");
}

// --- without a server ---

struct PriceCase {
  // A tier is written as lower bound, upper bound and cost, so {101, 200, 300} asks 300 coins for
  // scores from 101 to 200.
  const char* name;
  std::vector<NakamaTournamentHandler::RefillScoreTier> tiers;  // empty: the metadata has none
  int32_t chancePrice;
  int64_t score;
  int32_t price;
};

// gtest prints a parameter with this operator when it finds one, so a failure names its case
// instead of showing raw bytes.
std::ostream& operator<<(std::ostream& out, const PriceCase& c) { return out << c.name; }

class RefillPrice : public testing::TestWithParam<PriceCase> {};

TEST_P(RefillPrice, FollowsTheTiersInOrder) {
  NakamaTournamentHandler::TournamentMetadata metadata;
  metadata.RefillScoreTiers = GetParam().tiers;
  metadata.ChancePrice = GetParam().chancePrice;
  EXPECT_EQ(NakamaTournamentHandler::GetTournamentRefillCoinCostByScore(&metadata, GetParam().score), GetParam().price);
}

// The default tiers cost 350 up to 100, 700 up to 300, 1200 up to 700 and 1800 above; -5 fits none
// and takes the last, 1800. In the zero-cost case a score of 10 lies in the first tier, whose cost
// of 0 is passed over, so the last tier gives 400. With 150 between two tiers and a last cost of
// -3, the chance price of 250 applies, and without one the price is 100.
const PriceCase kPriceCases[] = {
    {"Default0", {}, 0, 0, 350},
    {"Default100", {}, 0, 100, 350},
    {"Default101", {}, 0, 101, 700},
    {"Default300", {}, 0, 300, 700},
    {"Default301", {}, 0, 301, 1200},
    {"Default700", {}, 0, 700, 1200},
    {"Default701", {}, 0, 701, 1800},
    {"Default5000", {}, 0, 5000, 1800},
    {"DefaultTenMillion", {}, 0, 10000000, 1800},
    {"DefaultBelowEveryTierTakesTheLast", {}, 0, -5, 1800},
    {"ZeroCostTierSkippedLastGives", {{0, 50, 0}, {51, -1, 400}}, 0, 10, 400},
    {"NoMatchAndNoPositiveLastFallsBackOnTheChancePrice", {{0, 100, 200}, {200, 300, -3}}, 250, 150, 250},
    {"NoMatchAndNoChancePriceCosts100", {{0, 100, 200}, {200, 300, -3}}, 0, 150, 100},
    {"BoundsAreInclusive", {{0, 100, 200}, {101, 200, 300}}, 0, 200, 300},
};

// The case names become part of the test names, where gtest takes letters, digits and underscores
// and allows no name twice.
INSTANTIATE_TEST_SUITE_P(NakamaTournamentHandler, RefillPrice, testing::ValuesIn(kPriceCases),
                         [](const testing::TestParamInfo<PriceCase>& info) { return info.param.name; });

TEST(NakamaTournamentHandler, WithoutMetadataTheDefaultTiersAndPriceApply) {
  // The cast chooses the overload, since a bare nullptr would fit more than one pointer type. A
  // score of 200 lies in the second default tier, from 101 to 300, so it costs 700.
  EXPECT_EQ(NakamaTournamentHandler::GetTournamentRefillCoinCostByScore(
                static_cast<const NakamaTournamentHandler::TournamentInfo*>(nullptr), 200),
            700);
  EXPECT_EQ(NakamaTournamentHandler::GetTournamentRefillCoinCost(
                static_cast<const NakamaTournamentHandler::TournamentMetadata*>(nullptr)),
            100);
}

TEST(NakamaTournamentHandler, ScoresAreReadAsPlainWholeNumbers) {
  // Spaces around the number and a leading sign are accepted. Separators, fractions, trailing
  // letters and empty text give 0, as does a number too large for 64 bits, while the largest one
  // that fits is read whole. A result of 0 therefore does not tell a real zero from text that
  // could not be read.
  const std::pair<const char*, int64_t> cases[] = {
      {" 42 ", 42}, {"-7", -7}, {"+5", 5}, {"1,000", 0}, {"12.5", 0}, {"", 0}, {"   ", 0}, {"12a", 0},
      {"9223372036854775807", 9223372036854775807LL}, {"99999999999999999999", 0},
  };
  for (const auto& [text, value] : cases) {
    NakamaTournamentHandler::Record record;
    record.score = text;
    EXPECT_EQ(NakamaTournamentHandler::TryParseLeaderboardScoreLong(&record), value) << '"' << text << '"';
  }
  // A null record is allowed and counts as 0.
  EXPECT_EQ(NakamaTournamentHandler::TryParseLeaderboardScoreLong(nullptr), 0);
}

NakamaTournamentHandler::Record Rec(const std::string& owner, const std::string& score) {
  NakamaTournamentHandler::Record r;
  r.owner_id = owner;
  r.score = score;
  return r;
}

TEST(NakamaTournamentHandler, MergingKeepsEachOwnersFirstRecordAndDropsThoseWithoutOwner) {
  NakamaTournamentHandler::Records target;
  // This first call has a duplicate within its own list: a:6 is dropped because a:9 came before
  // it. The second has one against what is already in the target: b:5 gives way to b:7. What is
  // kept stays in the order it came, so the list merged first decides which record of an owner
  // survives.
  NakamaTournamentHandler::AppendDeduplicated(target, {Rec("a", "9"), Rec("", "8"), Rec("b", "7"), Rec("a", "6")});
  NakamaTournamentHandler::AppendDeduplicated(target, {Rec("b", "5"), Rec("c", "4"), Rec("", "3")});
  std::vector<std::string> kept;
  for (const auto& r : target) kept.push_back(r.owner_id + ":" + r.score);
  EXPECT_EQ(kept, (std::vector<std::string>{"a:9", "b:7", "c:4"}));
}

TEST(NakamaTournamentHandler, TheCopyRefillsListsAndKeepsWhatTheServerLeftOut) {
  auto config = std::make_shared<game::Config>();
  game::GeneralConfig::GameConfig = config;
  // A reference into the same config object that the handler writes to through GameConfig, so each
  // copy shows up here at once. The local shared_ptr keeps that object alive.
  game::TournamentConfig& section = *config->Tournament;
  // Old values are put in place first, so that the checks can tell a field that was left alone
  // from one that was replaced or cleared.
  section.min_enter_level = 22;
  section.metadata.emplace();
  section.metadata->prizes.resize(3);
  section.metadata->refill_score_tiers.resize(2);
  section.metadata->level_range.emplace();
  section.banner = "old-banner";

  NakamaTournamentHandler::TournamentInfo t;
  t.Id = "cup";
  t.Title = "Cup";
  t.EndActive = 500;
  // The first copy has no metadata at all, so the stored metadata stays whole with its three
  // prizes, and the entry level of 22 stays because this tournament names none.
  NakamaTournamentHandler::ApplyTournamentToGameConfig(&t);
  EXPECT_EQ(section.id, "cup");
  EXPECT_EQ(section.end_active, 500);
  EXPECT_EQ(section.banner, "old-banner") << "no metadata: the pictures stay";
  EXPECT_EQ(section.metadata->prizes.size(), 3u);
  EXPECT_EQ(section.min_enter_level, 22);

  // Now metadata is present but says nothing of tiers or a level range. This time what it leaves
  // out is cleared: three prizes become two, the two tiers become none and the level range goes.
  t.Metadata.emplace();
  t.Metadata->Banner = "new-banner";
  t.Metadata->ChancePrice = 40;
  {
    game::NakamaRPCUtility::TournamentPrizeInfo withGrants;
    withGrants.Rank = 1;
    withGrants.Grants.emplace();
    // A count of 0 that was sent is not the same as one that is missing: bombNumber must arrive as
    // 0, while coin, left unset here, must stay without a value.
    withGrants.Grants->BombNumber = 0;
    game::NakamaRPCUtility::TournamentPrizeInfo without;
    without.Rank = 2;
    t.Metadata->Prizes = {withGrants, without};
  }
  NakamaTournamentHandler::ApplyTournamentToGameConfig(&t);
  EXPECT_EQ(section.banner, "new-banner");
  EXPECT_EQ(section.metadata->banner, "new-banner");
  EXPECT_EQ(section.metadata->chance_price, 40);
  EXPECT_TRUE(section.metadata->refill_score_tiers.empty()) << "no tiers: none";
  EXPECT_FALSE(section.metadata->level_range.has_value());
  ASSERT_EQ(section.metadata->prizes.size(), 2u);
  ASSERT_TRUE(section.metadata->prizes[0].grants.has_value());
  EXPECT_FALSE(section.metadata->prizes[0].grants->coin.has_value()) << "an absent count stays absent";
  EXPECT_EQ(section.metadata->prizes[0].grants->bombNumber, 0);
  // The second prize came without grants and must not be given an empty set of them.
  EXPECT_FALSE(section.metadata->prizes[1].grants.has_value());
}

}  // namespace
