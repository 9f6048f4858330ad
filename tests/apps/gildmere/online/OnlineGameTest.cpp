// The game itself (headless, fresh data folder) against gildmere-server: its start-up signs in
// and the server then holds the player's record; started while the server is down it plays
// offline and syncs once the server is up; one script gives one result on an idle and a busy
// machine; a server that never answers ends in the time-out and offline play; scripts/run starts
// a server of its own.
#include <signal.h>

#include "OnlineGameFixture.h"

namespace {

using namespace onlinetest;

class OnlineGame : public OnlineGameFixture {};

TEST_F(OnlineGame, AFreshGameSignsInAfterItsFirstFramesAndTheServerHoldsItsRecord) {
  const auto server = StartServer();
  const fs::path phone = Device("phone");
  const GameRun run = Run(phone, server->port(),
                          "until Starting Nakama initialization 1\n"
                          "until Step 1: Initializing ConnectionStateHandler 2.2\n"
                          "until Reason: Initial data push for new user 20\n",
                          {"", 1800});
  ASSERT_EQ(run.status, 0) << run.log;
  std::size_t at = 0;
  for (const char* step : {"========== Starting Nakama initialization", "Step 1: Initializing ConnectionStateHandler",
                           "Step 2: Initializing MainThreadDispatcher", "Step 3: Loading NakamaConfig",
                           "Step 4: Initializing NakamaManager", "NakamaManager initialized - :  Online: True",
                           "Step 5: Initializing StorageSyncManager", "Step 6: Initializing NakamaNotificationManager",
                           "========== Nakama initialization complete"}) {
    const std::size_t found = run.log.find(std::string("[NakamaInitializer] ") + step, at);
    ASSERT_NE(found, std::string::npos) << step << "\n" << run.log;
    at = found;
  }
  const json copy = ServerCopy(*server, phone);
  ASSERT_TRUE(copy.contains("data")) << copy.dump();
  EXPECT_EQ(copy["data"]["level"], 1);
  EXPECT_TRUE(copy["data"].contains("tutorialProgress"));
}

TEST_F(OnlineGame, WithTheServerDownTheGamePlaysOfflineAndSyncsWhenItComesBack) {
  const int port = FreePort();
  const fs::path phone = Device("phone");
  std::future<GameRun> game = Start(phone, port,
                                    "until NakamaManager initialization failed 30\n"
                                    "until InitGame: start menu shown 60\n"
                                    "until Reason: Initial data push for new user 150\n",
                                    {"", 12000});
  // Once the game has found no server, the server starts on the port the game uses.
  ASSERT_TRUE(Logged(LastLog(), "InitGame: start menu shown", std::chrono::seconds(120)));
  const auto server = StartServer(port);
  const GameRun run = game.get();
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_LT(run.log.find("NakamaManager initialization failed"), run.log.find("Retrying sign-in"));
  EXPECT_NE(run.log.find("[NakamaInitializer] ========== Nakama initialization complete"), std::string::npos);
  // One warning for the outage, no error line for any of its retries.
  EXPECT_EQ(run.log.find("[Error]"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("[Warning] [NakamaManager] Game server not reachable"), std::string::npos) << run.log;
  const json copy = ServerCopy(*server, phone);
  ASSERT_TRUE(copy.contains("data")) << copy.dump() << "\n" << run.log;
  EXPECT_EQ(copy["data"]["level"], 1);
}

// Sign-in, the first push, a level won (its pushes) and the quit's push: the same end record and
// the same server copy, whether the machine is idle or every core is busy.
TEST_F(OnlineGame, OneScriptGivesOneResultOnAnIdleAndABusyMachine) {
  const auto play = [this](bool busy) {
    const auto server = StartServer();
    const fs::path phone = Device(busy ? "busy" : "idle");
    std::unique_ptr<BusyMachine> load;
    if (busy) load = std::make_unique<BusyMachine>();
    const GameRun run = Run(phone, server->port(), "win-level.txt",
                            {R"({"level": 17, "tutorialProgress": 10, "finishTaskString": "0;"})"});
    load.reset();
    EXPECT_EQ(run.status, 0) << run.log;
    return std::pair(run.record, ServerCopy(*server, phone));
  };
  const auto [idleRecord, idleCopy] = play(false);
  const auto [busyRecord, busyCopy] = play(true);
  ASSERT_TRUE(idleRecord.is_object() && busyRecord.is_object());
  EXPECT_EQ(idleRecord["level"], 18) << "the level was won";
  EXPECT_EQ(Plain(idleRecord), Plain(busyRecord));
  ASSERT_TRUE(idleCopy.contains("data") && busyCopy.contains("data"));
  EXPECT_EQ(idleCopy["data"], busyCopy["data"]);
  ExpectSameShared(idleRecord, idleCopy);
}

// A server that takes the connection and never answers: the sign-in ends in its time-out, the
// start-up ends offline, and the game plays on.
TEST_F(OnlineGame, AServerThatNeverAnswersEndsInTheTimeOutAndOfflinePlay) {
  // Accepted by the kernel, never read: no answer ever comes.
  const int silent = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(silent, 64), 0);
  socklen_t length = sizeof address;
  getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
  const fs::path phone = Device("phone");
  const GameRun run = Run(phone, ntohs(address.sin_port), "win-level.txt",
                          {R"({"level": 17, "tutorialProgress": 10, "finishTaskString": "0;"})"});
  close(silent);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("[Warning] [NakamaManager] Game server not reachable (Device authentication failed"),
            std::string::npos)
      << run.log;
  const std::size_t failed = run.log.find("NakamaManager initialization failed");
  ASSERT_NE(failed, std::string::npos);
  EXPECT_LT(failed, run.log.find("[NakamaInitializer] ========== Nakama initialization complete"));
  EXPECT_LT(run.log.find("InitGame: start menu shown"), run.log.find("GameLogic: GameEnd"));
  EXPECT_EQ(run.record["level"], 18) << "the level was played offline";
}

// scripts/run, online by default: the local server it starts holds the player's record.
TEST_F(OnlineGame, ScriptsRunStartsALocalServerThatHoldsThePlayersRecord) {
  const fs::path data = Device("player");
  // The suite's "no server" setting is a player's own choice: without it, scripts/run starts one.
  const std::string command = "cd '" + std::string(GM_SOURCE_DIR) + "' && env -u GILDMERE_NAKAMA_HOST GILDMERE_BUILD_DIR='" +
                              GM_BINARY_DIR + "' scripts/run --headless --frames 600 --data-dir '" + data.string() +
                              "' >'" + (dir.path() / "run.log").string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  const std::string log = ReadText(dir.path() / "run.log");
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << log;
  EXPECT_NE(log.find("run: local game server on 127.0.0.1:"), std::string::npos) << log;
  ASSERT_TRUE(fs::exists(data / "server")) << log;
  // Stopped with the game: the same data folder opens again for a server of the test's own.
  servertest::ServerProcess server(servertest::ServerOptions{false, false, {"--files-root", files.path().string()}},
                                   data / "server");
  ASSERT_TRUE(server.running()) << server.output();
  const json copy = ServerCopy(server, data);
  ASSERT_TRUE(copy.contains("data")) << copy.dump() << "\n" << log;
  EXPECT_EQ(copy["data"]["level"], 1);
}

}  // namespace
