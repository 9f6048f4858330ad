// The save sync as a player meets it: the game binary against gildmere-server with its fault
// switches, each case ending with the server's copy and the game's record holding every level
// won and every coin and scroll earned, field by field. A slow server, a server away during a
// level, a quit right after a win, two data folders of one device taking turns with one offline,
// refused sign-ins, an absurd copy on the server and a socket closed on every connect.
#include <signal.h>

#include "OnlineGameFixture.h"

namespace {

using namespace onlinetest;

// Level 17 (easy, won by its hints) from the castle, past the first story and the tutorials.
constexpr const char* kLevel17 = R"({"level": 17, "tutorialProgress": 10, "finishTaskString": "0;"})";
// Levels 35 to 39, each won by its hints on these runs, with no tutorial of their own.
constexpr const char* kLevel35 =
    R"({"level": 35, "tutorialProgress": 10, "finishTaskString": "0;", "UnlockAreaBomb": true, "UnlockDoubleBee": true,
        "UnlockColorBomb": true, "UnlockSpoon": true, "UnlockHammar": true, "UnlockGlove": true})";

class SaveSyncGame : public OnlineGameFixture {
 protected:
  // A level won on this run: the record went one level on and earned its scroll and coins.
  static void ExpectWon(const GameRun& run, const json& before) {
    ASSERT_TRUE(run.record.is_object()) << run.log;
    EXPECT_EQ(run.record["level"], before["level"].get<int>() + 1) << run.log;
    EXPECT_GT(run.record["scrollNum"].get<int>(), before["scrollNum"].get<int>());
    EXPECT_GT(run.record["coin"].get<int>(), before["coin"].get<int>());
  }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// 1. The first push's answer comes after the client has given up on it, but the write lands:
// the later pushes must neither be refused for it nor have the older copy pulled over the record.
TEST_F(SaveSyncGame, APushThatTimesOutButLandsCostsNoProgress) {
  const auto server = StartServer();
  server->SetFaults({{"delay_ms", {{"rpc:update_user_data_rpc", 7000}}}, {"delay_count", {{"rpc:update_user_data_rpc", 1}}}});
  const fs::path phone = Device("phone");
  const GameRun first = Run(phone, server->port(), "sign-in-and-quit.txt");
  ASSERT_EQ(first.status, 0) << first.log;
  const GameRun won = Run(phone, server->port(), "win-level.txt", {kLevel17});
  ASSERT_EQ(won.status, 0) << won.log;
  json before = first.record;
  before["level"] = 17;
  ExpectWon(won, before);
  // The late write has landed by now; the next start finds the server's copy behind or equal.
  std::this_thread::sleep_for(std::chrono::seconds(8));
  const GameRun again = Run(phone, server->port(), "sign-in-and-quit.txt");
  ASSERT_EQ(again.status, 0) << again.log;
  EXPECT_EQ(Shared(again.record), Shared(won.record)) << "the record was laid over by an older copy\n"
                                                      << first.log << "\n=====\n" << won.log << "\n=====\n" << again.log;
  ExpectSameShared(again.record, ServerCopy(*server, phone));
}

// 2. The server goes away during a level and is back only after the win: what was won meanwhile
// is pushed once the connection is back.
TEST_F(SaveSyncGame, ProgressMadeWhileTheServerWasAwayIsPushedWhenItIsBack) {
  const int port = FreePort();
  auto server = StartServer(port);
  const fs::path phone = Device("phone");
  const GameRun first = Run(phone, port, "sign-in-and-quit.txt", {kLevel17});
  ASSERT_EQ(first.status, 0) << first.log;
  std::future<GameRun> game = Start(phone, port, "win-level-then-linger.txt");
  const fs::path log = LastLog();
  ASSERT_TRUE(Logged(log, "GameLogic: GameStart"));
  server->Stop(SIGKILL);
  ASSERT_TRUE(Logged(log, "GameLogic: GameEnd"));
  server = StartServer(port);
  const GameRun won = game.get();
  ASSERT_EQ(won.status, 0) << won.log;
  ExpectWon(won, first.record);
  ExpectSameShared(won.record, ServerCopy(*server, phone));
  // And the next start finds them equal, by their records.
  const GameRun again = Run(phone, port, "sign-in-and-quit.txt");
  EXPECT_EQ(Shared(again.record), Shared(won.record));
}

// 3. Quitting right after a win: the push that the save asked for has not run yet; the quit's
// own push carries it before the connection closes.
TEST_F(SaveSyncGame, QuittingRightAfterAWinPushesWhatItWon) {
  const auto server = StartServer();
  const fs::path phone = Device("phone");
  const GameRun first = Run(phone, server->port(), "sign-in-and-quit.txt", {kLevel17});
  ASSERT_EQ(first.status, 0) << first.log;
  const GameRun won = Run(phone, server->port(), "win-and-quit-at-once.txt");
  ASSERT_EQ(won.status, 0) << won.log;
  ExpectWon(won, first.record);
  EXPECT_LT(won.log.find("App quitting - pushing data to server"), won.log.find("Online state: OFFLINE")) << won.log;
  ExpectSameShared(won.record, ServerCopy(*server, phone));
}

// 4. Two data folders of one device (one account) take turns, one of them playing offline: no win
// of either is lost, and both end with the server's copy.
TEST_F(SaveSyncGame, TwoDevicesTakingTurnsWithOneOfflineKeepEveryWin) {
  const auto server = StartServer();
  const int away = FreePort();
  const fs::path a = Device("a");
  const GameRun a0 = Run(a, server->port(), "sign-in-and-quit.txt", {kLevel35});
  ASSERT_EQ(a0.status, 0) << a0.log;
  const fs::path b = SameDevice(a, "b");
  struct Turn {
    fs::path device;
    bool online;
  };
  // a wins offline while b plays online; a comes back; b wins offline on what it last had.
  const std::vector<Turn> turns = {{a, true}, {b, true}, {a, false}, {b, true}, {a, true}, {b, false}};
  // Each turn's own earnings, from the record its run started with (dumped at the start menu).
  long long scrollsEarned = 0;
  long long coinsEarned = 0;
  int lastLevel = 35;
  const json initial = a0.record;
  for (std::size_t i = 0; i < turns.size(); ++i) {
    const Turn& t = turns[i];
    const fs::path start = dir.path() / ("turn-" + std::to_string(i) + "-start.json");
    const std::string script = "until InitGame: start menu shown 60\ndump " + start.string() +
                               "\ninclude " + Fixture("from-the-start-menu-win-level.txt").string() + "\n";
    const GameRun run = Run(t.device, t.online ? server->port() : away, script);
    ASSERT_EQ(run.status, 0) << "turn " << i << "\n" << run.log;
    const json before = json::parse(ReadText(start));
    ExpectWon(run, before);
    scrollsEarned += run.record["scrollNum"].get<int>() - before["scrollNum"].get<int>();
    coinsEarned += run.record["coin"].get<int>() - before["coin"].get<int>();
    lastLevel = std::max(lastLevel, run.record["level"].get<int>());
  }
  // Both come online once more; the server's copy and both records then agree.
  const GameRun endA = Run(a, server->port(), "sign-in-and-quit.txt");
  const GameRun endB = Run(b, server->port(), "sign-in-and-quit.txt");
  const GameRun endA2 = Run(a, server->port(), "sign-in-and-quit.txt");
  const json copy = ServerCopy(*server, a);
  ExpectSameShared(endA2.record, copy);
  ExpectSameShared(endB.record, copy);
  EXPECT_EQ(copy["data"]["scrollNum"], initial["scrollNum"].get<int>() + scrollsEarned) << "a win's scrolls were lost";
  EXPECT_EQ(copy["data"]["coin"], initial["coin"].get<long long>() + coinsEarned) << "a win's coins were lost";
  EXPECT_EQ(copy["data"]["level"], lastLevel);
}

// 5. A sign-in refused as temporary is tried again with the growing wait and the save syncs once
// the refusal is gone; a refusal whose text holds "ban" is no ban (the server's code says so).
struct Refusal {
  const char* name;
  const char* message;
  int code;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedSignIn : public SaveSyncGame, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedSignIn, IsTriedAgainAndTheSaveSyncsOnceItIsGone) {
  const auto server = StartServer();
  server->SetFaults({{"auth_error", GetParam().message}, {"auth_error_code", GetParam().code}});
  const fs::path phone = Device("phone");
  std::future<GameRun> game = Start(phone, server->port(), "start-menu-a-minute.txt", {kLevel17});
  const fs::path log = LastLog();
  ASSERT_TRUE(Logged(log, "Retrying sign-in")) << ReadText(log);
  ASSERT_TRUE(Logged(log, "InitGame: start menu shown"));
  server->SetFaults(json::object());
  const GameRun run = game.get();
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log.find("Showing ban dialog"), std::string::npos) << run.log;
  EXPECT_EQ(Count(run.log, "[Warning] [NakamaManager] Game server not reachable"), 1u) << "one warning per outage";
  EXPECT_EQ(Count(run.log, "[Error]"), 0u) << run.log;
  ExpectSameShared(run.record, ServerCopy(*server, phone));
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedSignIn,
                         ::testing::Values(Refusal{"Unavailable", "temporarily unavailable", 14},
                                           Refusal{"QuotaWithBanInItsText", "bandwidth quota exceeded", 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// 6. An absurd copy on the server is refused with one line; the record stays, and goes back to
// the server whole.
struct AbsurdCopy {
  const char* name;
  const char* field;
  json value;
};
void PrintTo(const AbsurdCopy& c, std::ostream* os) { *os << c.name; }

class AbsurdServerCopy : public SaveSyncGame, public ::testing::WithParamInterface<AbsurdCopy> {};

TEST_P(AbsurdServerCopy, IsRefusedAndTheRecordKept) {
  const auto server = StartServer();
  const fs::path phone = Device("phone");
  const GameRun first = Run(phone, server->port(), "sign-in-and-quit.txt", {kLevel17});
  ASSERT_EQ(first.status, 0) << first.log;
  // Another writer plants the copy.
  json copy = ServerCopy(*server, phone)["data"];
  copy[GetParam().field] = GetParam().value;
  std::string id = ReadText(phone / "deviceid");
  id.erase(id.find_last_not_of(" \r\n") + 1);
  const auto player = server->SignIn(id);
  server->Rpc(player.token, "update_user_data_rpc", {{"data", copy}, {"reason", "planted"}, {"lastSyncTime", 0}});
  const GameRun again = Run(phone, server->port(), "sign-in-and-quit.txt");
  ASSERT_EQ(again.status, 0) << again.log;
  EXPECT_EQ(Shared(again.record), Shared(first.record));
  EXPECT_EQ(Count(again.log, "Server copy refused: " + std::string(GetParam().field)), 1u) << again.log;
  EXPECT_EQ(again.log.find("not shipped"), std::string::npos);
  ExpectSameShared(again.record, ServerCopy(*server, phone));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AbsurdServerCopy,
    ::testing::Values(AbsurdCopy{"AFarLevel", "level", 2147483647}, AbsurdCopy{"NegativeCoins", "coin", -999999},
                      AbsurdCopy{"NegativeLives", "life", -50},
                      AbsurdCopy{"AHugeCastleName", "castleName", std::string(200 * 1024, 'x')},
                      AbsurdCopy{"AHugeList", "UnlockRoleIDList", json(std::vector<int>(20000, 1))}),
    [](const auto& info) { return std::string(info.param.name); });

// 7. A server that closes the socket as soon as it opens: the reconnects keep their growing wait.
TEST_F(SaveSyncGame, ASocketClosedOnEveryConnectIsRetriedWithAGrowingWait) {
  const auto server = StartServer();
  server->SetFaults({{"close_socket_on_connect", true}});
  const fs::path phone = Device("phone");
  const GameRun run = Run(phone, server->port(), "start-menu-a-minute.txt");
  ASSERT_EQ(run.status, 0) << run.log;
  // About a minute of game time: waits of 4, 8, 16, 30 s.
  EXPECT_LE(Count(run.log, "========== Socket Connected =========="), 8u) << run.log;
  EXPECT_GE(Count(run.log, "========== Socket Connected =========="), 2u) << run.log;
}

}  // namespace
