// The player's own tournament record and the castle banner's question, against scripted server
// answers on loopback and against the local game server.
#include "online/services/NakamaTournamentHandler.h"

#include <future>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app/MainThreadDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaManager.h"
#include "support/EngineFixture.h"
#include "support/FakeNakamaServer.h"
#include "support/LocalGameServer.h"
#include "support/ScopedDataDir.h"

namespace {

using game::NakamaTournamentHandler;
using json = nlohmann::json;
using testing_support::CannedAnswer;
using testing_support::FinishTask;

// A running tournament open to the player, as the server function describes it.
std::string RunningTournament(const std::string& id) {
  const json answer{{"success", true},
                    {"tournament",
                     {{"id", id}, {"can_enter", true}, {"start_active", 1000}, {"end_active", 2000000000}}}};
  return json{{"payload", answer.dump()}}.dump();
}

class ScriptedTournament : public testing_support::EngineFixture {
 protected:
  ScriptedTournament() {
    // Hands the answers over to the main thread.
    game::MainThreadDispatcher::Instance();
    nakama::ClientOptions options;
    options.port = server.Port();
    options.serverKey = "defaultkey";
    manager.client = std::make_shared<nakama::Client>(options);
    manager.session = nakama::Session::Restore(testing_support::MakeSessionToken({{"uid", "u1"}, {"exp", 4000000000}}),
                                               testing_support::MakeSessionToken({{"uid", "u1"}, {"exp", 4000000001}}));
    manager.isOnline = true;
    server.Answer("POST /v2/rpc/get_last_tournament_rpc", {200, RunningTournament("cup")});
  }

  bool BannerDue() {
    game::ServerTask<bool> task = NakamaTournamentHandler::ShouldShowCastleTournamentBannerAsync();
    EXPECT_TRUE(FinishTask(task));
    return task.IsDone() && task.Result();
  }
  // The owners the records question named.
  std::vector<std::string> OwnersAsked() {
    std::vector<std::string> owners;
    for (const auto& seen : server.Seen()) {
      if (seen.path != "/v2/tournament/cup") continue;
      for (const auto& [name, value] : seen.params) {
        if (name == "owner_ids") owners.push_back(value);
      }
    }
    return owners;
  }

  testing_support::ScopedDataDir data;
  testing_support::FakeNakamaHttp server;
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& manager = go.AddComponent<game::NakamaManager>();
};

TEST_F(ScriptedTournament, APlayerWithoutARecordIsShownTheBanner) {
  server.Answer("GET /v2/tournament/cup", {200, R"({"records":[{"owner_id":"u9","score":"900"}]})"});
  EXPECT_TRUE(BannerDue());
  EXPECT_EQ(OwnersAsked(), std::vector<std::string>{"u1"});
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ScriptedTournament, APlayerWhoAlreadyScoredIsNotShownTheBanner) {
  for (const char* records : {R"({"owner_records":[{"owner_id":"u1","score":"40"}]})",
                              R"({"records":[{"owner_id":"u9","score":"900"},{"owner_id":"u1","score":"40"}]})"}) {
    server.Answer("GET /v2/tournament/cup", {200, records});
    EXPECT_FALSE(BannerDue()) << records;
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ScriptedTournament, AnUnansweredRecordQuestionShowsNoBannerAndSaysWhy) {
  for (const CannedAnswer& answer : {CannedAnswer{500, R"({"code":13,"message":"Internal Server Error"})"},
                                     CannedAnswer{200, "not json"}, CannedAnswer{200, R"({"records":"u1"})"}}) {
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
  EXPECT_EQ(task.Result(), nullptr);
  EXPECT_TRUE(log.Contains("GetMyTournamentRecordAsync skipped (tournament ended): Tournament has ended."));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ScriptedTournament, NoRunningTournamentAsksNothingMore) {
  server.Answer("POST /v2/rpc/get_last_tournament_rpc", {200, json{{"payload", R"({"success":true})"}}.dump()});
  EXPECT_FALSE(BannerDue());
  EXPECT_TRUE(OwnersAsked().empty());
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
    manager.session = signedIn.get_future().get();
    ASSERT_NE(manager.session, nullptr);
    manager.isOnline = true;
  }

  std::shared_ptr<NakamaTournamentHandler::Record> MyRecord() {
    game::ServerTask<std::shared_ptr<NakamaTournamentHandler::Record>> task =
        NakamaTournamentHandler::GetMyTournamentRecordAsync("spring cup");
    EXPECT_TRUE(FinishTask(task));
    return task.IsDone() ? task.Result() : nullptr;
  }

  testing_support::ScopedDataDir data;
  servertest::ServerProcess server{servertest::ServerOptions{false, true, {}}};
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& manager = go.AddComponent<game::NakamaManager>();
};

TEST_F(LocalTournament, ThePlayersRecordIsFoundOnceTheyHaveScored) {
  EXPECT_EQ(MyRecord(), nullptr);
  // Someone else's score is not the player's.
  server.ServerRpc("test_tournament_record_rpc",
                   {{"tournament_id", "spring cup"}, {"user_id", "00000000-0000-4000-8000-000000000001"}, {"score", 900}});
  EXPECT_EQ(MyRecord(), nullptr);
  server.ServerRpc("test_tournament_record_rpc", {{"tournament_id", "spring cup"},
                                                  {"user_id", manager.session->UserId()},
                                                  {"username", "roya"},
                                                  {"score", 250}});
  const std::shared_ptr<NakamaTournamentHandler::Record> mine = MyRecord();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->owner_id, manager.session->UserId());
  EXPECT_EQ(mine->score, "250");
  EXPECT_EQ(mine->rank, "2");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

}  // namespace
