// The save sync under a long seeded soak: two data folders of one device take turns (sometimes
// offline), playing levels to their end (won or lost), giving levels up, doing a task or only
// starting, while the server is killed and restarted, slowed past the client's time-out, made to
// refuse sign-ins or made to drop the socket at random points. At the end both devices come
// online once more: the server's copy and both records agree, and hold what every round earned.
#include <signal.h>

#include <random>

#include "OnlineGameFixture.h"

namespace {

using namespace onlinetest;

// The Release build (the one players run) plays the whole soak; a sanitizer build, ten times
// slower, a part of it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kRounds = 8;
#else
constexpr int kRounds = 200;
#endif

// A player past the first story with scrolls for the first task, which the soak's first round
// does; then on to level 52: easy and normal levels with no new obstacle to introduce before 71.
constexpr const char* kStart = R"({"tutorialProgress": 10, "finishTaskString": "0;", "scrollNum": 5})";
constexpr const char* kLevels =
    R"({"level": 52, "UnlockAreaBomb": true, "UnlockDoubleBee": true, "UnlockColorBomb": true, "UnlockSpoon": true,
        "UnlockHammar": true, "UnlockGlove": true})";

enum class Play { Start, Level, GiveUp };
enum class Fault { None, Kill, Slow, Refuse, DropSocket };

const char* Markers[] = {"InitGame: start menu shown", "GameLogic: GameStart", "GameLogic: GameEnd"};

class SaveSyncSoak : public OnlineGameFixture {
 protected:
  void StartServerOn(int port) {
    server_ = StartServer(port);
    ASSERT_TRUE(server_ && server_->running());
  }
  void Kill() {
    if (server_ && server_->running()) server_->Stop(SIGKILL);
  }
  bool Alive() const { return server_ && server_->running(); }

  std::unique_ptr<servertest::ServerProcess> server_;
};

TEST_F(SaveSyncSoak, SeededRoundsWithFaultsLoseNothingOnEitherSide) {
  const int port = FreePort();
  const int away = FreePort();
  StartServerOn(port);
  std::mt19937 random(20260614);
  const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };

  const fs::path a = Device("a");
  const GameRun a0 = Run(a, port, "sign-in-and-quit.txt", {kStart});
  ASSERT_EQ(a0.status, 0) << a0.log;
  const json initial = a0.record;
  long long coins = 0, scrolls = 0;
  int tasks = 0;
  // Round zero: the first task, its story played through.
  {
    const fs::path start = dir.path() / "task-start.json";
    const GameRun task = Run(a, port,
                             "until InitGame: start menu shown 60\ndump " + start.string() + "\ninclude " +
                                 Fixture("from-the-start-menu-first-task.txt").string() + "\n");
    ASSERT_EQ(task.status, 0) << task.log;
    const json before = json::parse(ReadText(start));
    scrolls += task.record["scrollNum"].get<long long>() - before["scrollNum"].get<long long>();
    tasks += task.record["finishTaskString"] == "0;1;" ? 1 : 0;
    // The levels' part starts further on (the fields no round earns).
    const GameRun on = Run(a, port, "sign-in-and-quit.txt", {kLevels});
    ASSERT_EQ(on.status, 0) << on.log;
  }
  // The second folder's first start is online: it begins from the account's copy.
  const fs::path b = SameDevice(a, "b");
  const GameRun b0 = Run(b, port, "sign-in-and-quit.txt");
  ASSERT_EQ(b0.status, 0) << b0.log;
  std::map<fs::path, json> last = {{a, b0.record}, {b, b0.record}};
  int topLevel = b0.record["level"].get<int>();
  long long clock = 1699920600;  // a morning: the soak's clock never crosses midnight
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path& device = chance(50) ? a : b;
    const bool online = !chance(20);
    // Plays that cost a life only while lives are left; levels only below the next new obstacle.
    const bool lives = last[device]["life"].get<int>() >= 2;
    Play play = Play::Start;
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    if (lives && topLevel < 68 && roll < 20) play = Play::Level;
    else if (lives && roll < 30) play = Play::GiveUp;
    Fault fault = Fault::None;
    if (online) {
      const int f = std::uniform_int_distribution<int>(0, 99)(random);
      fault = f < 12 ? Fault::Kill : f < 20 ? Fault::Slow : f < 28 ? Fault::Refuse : f < 34 ? Fault::DropSocket : Fault::None;
    }
    const std::string marker = Markers[play == Play::Level || play == Play::GiveUp
                                           ? std::uniform_int_distribution<int>(0, play == Play::Level ? 2 : 1)(random)
                                           : 0];
    if (!Alive()) StartServerOn(port);
    // Each round's earnings are what its record gained after its start (dumped at the start menu,
    // once the sign-in's comparison has taken in what the other device did): so the faults
    // leave that comparison alone. A push is slowed past the client's time-out (its write still
    // lands), a sign-in refused for the whole run, the server killed or the socket dropped at a
    // point after the start.
    if (fault == Fault::Slow) {
      const char* routes[] = {"rpc:update_user_data_rpc", "rpc:update_user_data_delta_rpc"};
      const std::string route = routes[std::uniform_int_distribution<int>(0, 1)(random)];
      server_->SetFaults({{"delay_ms", {{route, 6000}}}, {"delay_count", {{route, 1}}}});
    } else if (fault == Fault::Refuse) {
      server_->SetFaults({{"auth_error", "temporarily unavailable"}, {"auth_error_code", 14}});
    } else {
      server_->SetFaults(json::object());
    }

    const fs::path start = dir.path() / ("round-" + std::to_string(round) + "-start.json");
    std::string script = "until InitGame: start menu shown 60\ndump " + start.string() + "\n";
    switch (play) {
      case Play::Start: script += "wait 5\nquit\n"; break;
      case Play::Level: script += "include " + Fixture("from-the-start-menu-play-level.txt").string() + "\n"; break;
      case Play::GiveUp: script += "include " + Fixture("from-the-start-menu-give-up-level.txt").string() + "\n"; break;
    }
    RunOptions options;
    options.clock = clock;
    options.seed = round + 1;
    clock += 5 * 60;
    std::future<GameRun> game = Start(device, online ? port : away, script, options);
    const fs::path log = LastLog();
    // The fault comes at its point of the run.
    if (fault == Fault::Kill || fault == Fault::DropSocket) {
      const bool reached = Logged(log, marker, std::chrono::seconds(120));
      if (reached && fault == Fault::Kill) {
        Kill();
        // Back after the level's end, or only after the run.
        if (play == Play::Level && marker != Markers[2] && chance(50) &&
            Logged(log, "GameLogic: GameEnd", std::chrono::seconds(120))) {
          StartServerOn(port);
        }
      } else if (reached && Alive()) {
        server_->CloseSockets();
      }
    }
    const GameRun run = game.get();
    ASSERT_EQ(run.status, 0) << run.log.substr(run.log.size() > 6000 ? run.log.size() - 6000 : 0);
    ASSERT_TRUE(run.record.is_object());
    // The log stays bounded: an outage is one warning, whatever its retries.
    EXPECT_LT(run.log.size(), 2u << 20);
    std::size_t outages = 0;
    for (std::size_t at = run.log.find("Game server not reachable"); at != std::string::npos;
         at = run.log.find("Game server not reachable", at + 1)) {
      ++outages;
    }
    EXPECT_LE(outages, 3u);
    const json before = json::parse(ReadText(start));
    coins += run.record["coin"].get<long long>() - before["coin"].get<long long>();
    scrolls += run.record["scrollNum"].get<long long>() - before["scrollNum"].get<long long>();
    topLevel = std::max(topLevel, run.record["level"].get<int>());
    last[device] = run.record;
  }

  // Both devices online once more, with no fault: one comparison each, then the first again.
  if (!Alive()) StartServerOn(port);
  server_->SetFaults(json::object());
  const GameRun endA = Run(a, port, "sign-in-and-quit.txt", {"", 20000, 7, clock});
  const GameRun endB = Run(b, port, "sign-in-and-quit.txt", {"", 20000, 7, clock + 300});
  const GameRun endA2 = Run(a, port, "sign-in-and-quit.txt", {"", 20000, 7, clock + 600});
  ASSERT_EQ(endA.status, 0) << endA.log;
  ASSERT_EQ(endB.status, 0) << endB.log;
  ASSERT_EQ(endA2.status, 0) << endA2.log;
  const json copy = ServerCopy(*server_, a);
  ExpectSameShared(endA2.record, copy);
  // The first device's last start came after the second's (its login time is the later one).
  ExpectSameShared(endB.record, copy, {"LastLoginTime"});
  EXPECT_EQ(copy["data"]["coin"].get<long long>(), initial["coin"].get<long long>() + coins) << "coins earned were lost";
  EXPECT_EQ(copy["data"]["scrollNum"].get<long long>(), initial["scrollNum"].get<long long>() + scrolls)
      << "scrolls earned or paid were lost";
  EXPECT_EQ(copy["data"]["level"], topLevel) << "a level won was lost";
  EXPECT_EQ(tasks, 1) << "the soak's task was done";
  EXPECT_EQ(copy["data"]["finishTaskString"], "0;1;") << "the task done was lost";
  EXPECT_FALSE(Shared(copy["data"])["unlockItemInfo"].empty()) << "the task's built item was lost";
}

}  // namespace
