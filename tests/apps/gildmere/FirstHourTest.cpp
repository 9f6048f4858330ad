// A new player's first hour, played headless through the front end by the scripts under
// tests/fixtures/firsthour (one run each, from the start menu, chained by the data folder): the
// first story, levels 1 to 9 with their guides, the tasks of stage 1 with their stories and the
// stage's reward. The record is checked after each run and the log must hold no error. A second
// walk stops the game at seeded points, restarts it and finishes, and must end where the first
// did: nothing lost, nothing granted twice.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerProcess.h"
#include "support/ScopedTempDir.h"

namespace {

using nlohmann::json;

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The built items as "room.item" strings, in the record's order.
std::vector<std::string> Items(const json& record) {
  std::vector<std::string> out;
  for (const json& e : record["unlockItemInfo"]) {
    out.push_back(std::to_string(e["roomID"].get<int>()) + "." + std::to_string(e["itemID"].get<int>()));
  }
  return out;
}

std::vector<int> Rooms(const json& record) {
  return record["UnlockRoomIDList"].get<std::vector<int>>();
}

// What a run must leave in the record.
struct Milestone {
  const char* script;
  int level;                     // the next level to play
  int scrolls;
  int tutorialProgress;
  const char* finishedTasks;     // finishTaskString
  int stage;
  std::vector<std::string> items;  // built castle items, room.item
  std::vector<int> rooms;          // rooms opened by a story
  // Whether the run's step is done by the record (used to resume after a stop).
  std::function<bool(const json&)> reached;
  // A run that only finishes the step, for a stop that left it half done.
  const char* resumeScript = nullptr;
  std::function<bool(const json&)> halfDone;
};

bool LevelAtLeast(const json& r, int n) { return r["level"].get<int>() >= n; }
bool Finished(const json& r, const char* tasks) { return r["finishTaskString"].get<std::string>().rfind(tasks, 0) == 0 || r["stage"].get<int>() > 1; }

const std::vector<Milestone>& Walk() {
  static const std::vector<Milestone> walk = {
      {"01-first-story.txt", 1, 0, 2, "0;", 1, {}, {}, [](const json& r) { return Finished(r, "0;"); }},
      {"02-level-1.txt", 2, 1, 3, "0;", 1, {}, {}, [](const json& r) { return LevelAtLeast(r, 2); }},
      {"03-first-task.txt", 2, 0, 6, "0;1;", 1, {"1.1"}, {}, [](const json& r) { return Finished(r, "0;1;"); }},
      {"04-level-2.txt", 3, 1, 6, "0;1;", 1, {"1.1"}, {}, [](const json& r) { return LevelAtLeast(r, 3); }},
      {"05-level-3.txt", 4, 2, 6, "0;1;", 1, {"1.1"}, {}, [](const json& r) { return LevelAtLeast(r, 4); }},
      {"06-level-4.txt", 5, 3, 6, "0;1;", 1, {"1.1"}, {}, [](const json& r) { return LevelAtLeast(r, 5); }},
      {"07-level-5.txt", 6, 4, 6, "0;1;", 1, {"1.1"}, {}, [](const json& r) { return LevelAtLeast(r, 6); }},
      // The fireplace's first part leaves the task unfinished; its built item tells.
      {"08-task-2-first-part.txt", 6, 2, 6, "0;1;", 1, {"1.1", "1.3"}, {},
       [](const json& r) { return Items(r).size() >= 2; }},
      {"09-task-2-second-part.txt", 6, 0, 6, "0;1;2;", 1, {"1.1", "1.3"}, {}, [](const json& r) { return Finished(r, "0;1;2;"); }},
      {"10-level-6.txt", 7, 1, 6, "0;1;2;", 1, {"1.1", "1.3"}, {}, [](const json& r) { return LevelAtLeast(r, 7); }},
      {"11-level-7.txt", 8, 2, 6, "0;1;2;", 1, {"1.1", "1.3"}, {}, [](const json& r) { return LevelAtLeast(r, 8); }},
      {"12-task-3-and-the-cat.txt", 8, 0, 6, "0;1;2;3;4;", 1, {"1.1", "1.3", "1.2", "1.4"}, {},
       [](const json& r) { return Finished(r, "0;1;2;3;4;"); }, "12-the-cat-resumed.txt",
       [](const json& r) { return r["finishTaskString"] == "0;1;2;3;"; }},
      {"13-level-8.txt", 9, 2, 6, "0;1;2;3;4;", 1, {"1.1", "1.3", "1.2", "1.4"}, {}, [](const json& r) { return LevelAtLeast(r, 9); }},
      {"14-level-9.txt", 10, 3, 6, "0;1;2;3;4;", 1, {"1.1", "1.3", "1.2", "1.4"}, {}, [](const json& r) { return LevelAtLeast(r, 10); }},
      {"15-task-5.txt", 10, 0, 8, "0;1;2;3;4;5;", 1, {"1.1", "1.3", "1.2", "1.4", "2.3"}, {2},
       [](const json& r) { return r["tutorialProgress"].get<int>() >= 8; }, "15-task-5-resumed.txt",
       [](const json& r) { return r["tutorialProgress"] == 7; }},
      {"16-stage-reward.txt", 10, 0, 8, "", 2, {"1.1", "1.3", "1.2", "1.4", "2.3"}, {2}, [](const json& r) { return r["stage"].get<int>() >= 2; }},
  };
  return walk;
}

struct WalkRun {
  int status = -1;
  std::string log;
  json record;
};

class FirstHour : public ::testing::Test {
 protected:
  static constexpr int kSeed = 3;
  static constexpr long long kClock = 1700000000;  // 2023-11-14
  static constexpr int kFrames = 20000;

  static std::filesystem::path Fixtures() { return std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/firsthour"; }

  // One run of the game on the walk's data folder; its clock starts ten minutes after the
  // previous run's, so lives and saved times move forward as a player's would.
  WalkRun Game(const std::string& input, int frames, const std::string& name) {
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    const std::filesystem::path log = folder / (name + ".log");
    const std::filesystem::path record = folder / (name + ".json");
    std::filesystem::remove(record);
    const long long clock = kClock + 600LL * runs++;
    std::string command = "'" + std::string(GM_BINARY_DIR) + "/bin/gildmere' --headless --dt 0.0166667 --seed " + std::to_string(kSeed) +
                          " --clock " + std::to_string(clock) + " --frames " + std::to_string(frames) + " --data-dir '" + data.string() +
                          "' --resources '" + GM_SOURCE_DIR + "/resources' --dump-record '" + record.string() + "'";
    // The default settings (a sign-in that finds no server is one warning, no error), on a port
    // nobody listens on: no other server of this machine is met.
    command += " --set nakama.port=" + std::to_string(port);
    if (!input.empty()) command += " --input '" + input + "'";
    command += " >'" + log.string() + "' 2>&1";
    WalkRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.log = Read(log);
    if (std::filesystem::exists(record)) run.record = json::parse(Read(record));
    return run;
  }

  static std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("[Error]", 0) == 0 || line.rfind("[Exception]", 0) == 0 || line.rfind("[Assert]", 0) == 0 ||
          line.find("ERROR: AddressSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos) {
        out.push_back(line);
      }
    }
    return out;
  }

  static void ExpectMilestone(const Milestone& m, const json& r) {
    SCOPED_TRACE(m.script);
    EXPECT_EQ(r["level"], m.level);
    EXPECT_EQ(r["scrollNum"], m.scrolls);
    EXPECT_EQ(r["tutorialProgress"], m.tutorialProgress);
    EXPECT_EQ(r["finishTaskString"], m.finishedTasks);
    EXPECT_EQ(r["stage"], m.stage);
    EXPECT_EQ(Items(r), m.items);
    EXPECT_EQ(Rooms(r), m.rooms);
    EXPECT_GE(r["life"].get<int>(), 1);
    EXPECT_LE(r["life"].get<int>(), 5);
  }

  // The fields a grant or a payment changes: a walk with stops must end with the same.
  static json Grants(const json& r) {
    json out;
    for (const char* key : {"level", "coin", "scrollNum", "tutorialProgress", "finishTaskString", "stage", "castleName",
                            "catName", "UnlockSpoon", "bombNumber", "rainBowBallNumber", "doubleBeesNumber", "malletNumber",
                            "magicMalletNumber", "gloveNumber", "DailyBonuseLevel", "unlimitedLife", "isCatUnlock"}) {
      out[key] = r[key];
    }
    out["items"] = Items(r);
    out["rooms"] = Rooms(r);
    return out;
  }

  // The record as the next start loads it: the castle's first pointers (progress 3 to 5) lead
  // into the first task and start again from the first one when the game stopped between them.
  static json AsLoaded(json grants) {
    const int progress = grants["tutorialProgress"].get<int>();
    if (progress >= 3 && progress <= 5) grants["tutorialProgress"] = 3;
    return grants;
  }

  std::string Script(const Milestone& m) const { return (Fixtures() / m.script).string(); }

  testing_support::ScopedTempDir dir;
  // The walk's folder: its data folder, logs and dumps.
  std::filesystem::path folder = dir.path();
  int runs = 0;
  // Where the game looks for its server.
  int port = servertest::FreePort();
};

// Counts of the lines that say something was offered or granted, over every run of a walk.
std::map<std::string, int> Offers(const std::string& logs) {
  std::map<std::string, int> out;
  std::istringstream in(logs);
  for (std::string line; std::getline(in, line);) {
    for (const char* what : {"PlotManager: story of task", "TutorialManager: tutorial"}) {
      if (line.find(what) != std::string::npos && (line.find("ended") != std::string::npos || line.find("finished") != std::string::npos)) {
        ++out[line];
      }
    }
  }
  return out;
}

TEST_F(FirstHour, ANewPlayerPlaysFromTheStartMenuToTheRewardOfStageOne) {
  int coins = 0;
  for (const Milestone& m : Walk()) {
    const WalkRun run = Game(Script(m), kFrames, m.script);
    ASSERT_EQ(run.status, 0) << m.script << "\n" << run.log.substr(run.log.size() > 4000 ? run.log.size() - 4000 : 0);
    EXPECT_EQ(ErrorLines(run.log), std::vector<std::string>{}) << m.script;
    // Every picture the first hour shows is drawn: none stands in as a placeholder.
    EXPECT_EQ(run.log.find("drawn as a placeholder"), std::string::npos) << m.script;
    ASSERT_TRUE(run.record.is_object()) << m.script;
    ExpectMilestone(m, run.record);
    EXPECT_GE(run.record["coin"].get<int>(), coins) << m.script << ": coins only come in during the first hour";
    coins = run.record["coin"].get<int>();
  }
  const WalkRun last = Game("", 120, "after");
  ASSERT_EQ(last.status, 0);
  const json& r = last.record;
  EXPECT_TRUE(r["UnlockSpoon"].get<bool>()) << "level 9 brought the spoon";
  EXPECT_TRUE(r["isCatUnlock"].get<bool>() || !r["catName"].get<std::string>().empty()) << "the cat was named";
  EXPECT_GE(r["bombNumber"].get<int>(), 1) << "the stage's reward";
  EXPECT_EQ(r["stage"], 2);
}

// The same walk, stopped at seeded frames of seeded runs: after each stop the record the
// restarted game loads is the one the stopped game held, and the walk resumes with the run whose
// step the record does not show done. It ends where the uninterrupted walk ends.
TEST_F(FirstHour, StoppedAtRandomPointsAndRestartedItEndsWhereAnUninterruptedWalkEnds) {
  // The uninterrupted walk's end, from a walk of its own in another folder.
  json expected;
  std::string straightLogs;
  folder = dir.path() / "straight";
  for (const Milestone& m : Walk()) {
    const WalkRun run = Game(Script(m), kFrames, m.script);
    ASSERT_EQ(run.status, 0) << m.script;
    straightLogs += run.log;
  }
  expected = Grants(Game("", 120, "end").record);
  folder = dir.path() / "stopped";
  runs = 0;

  std::mt19937 random(20261228);
  std::string logs;
  const auto& walk = Walk();
  std::size_t next = 0;
  int stops = 0;
  while (next < walk.size()) {
    const Milestone& m = walk[next];
    // About one run in three is stopped somewhere in its first 100 s of game time.
    if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
      const int frames = std::uniform_int_distribution<int>(60, 6000)(random);
      const WalkRun cut = Game(Script(m), frames, std::string("cut-") + m.script);
      ASSERT_TRUE(cut.status == 0 || cut.status == 3) << m.script << " stopped at frame " << frames << "\n" << cut.log;
      EXPECT_EQ(ErrorLines(cut.log), std::vector<std::string>{}) << m.script << " stopped at frame " << frames;
      logs += cut.log;
      ++stops;
      const WalkRun back = Game("", 120, std::string("back-") + m.script);
      ASSERT_EQ(back.status, 0) << back.log;
      EXPECT_EQ(Grants(back.record), AsLoaded(Grants(cut.record)))
          << m.script << " stopped at frame " << frames << ": the restarted game is behind what the stopped one held";
      if (m.reached(back.record)) {
        ++next;
        continue;
      }
      if (m.halfDone && m.halfDone(back.record)) {
        const WalkRun rest = Game((Fixtures() / m.resumeScript).string(), kFrames, m.resumeScript);
        ASSERT_EQ(rest.status, 0) << m.resumeScript << "\n" << rest.log.substr(rest.log.size() > 4000 ? rest.log.size() - 4000 : 0);
        EXPECT_EQ(ErrorLines(rest.log), std::vector<std::string>{}) << m.resumeScript;
        logs += rest.log;
        ++next;
        continue;
      }
    }
    const WalkRun run = Game(Script(m), kFrames, m.script);
    ASSERT_EQ(run.status, 0) << m.script << " after a stop\n" << run.log.substr(run.log.size() > 4000 ? run.log.size() - 4000 : 0);
    EXPECT_EQ(ErrorLines(run.log), std::vector<std::string>{}) << m.script;
    logs += run.log;
    ++next;
  }
  EXPECT_GE(stops, 3) << "the seed stops a few runs";
  const WalkRun end = Game("", 120, "end");
  EXPECT_EQ(Grants(end.record), expected) << "a stop lost or granted something";
  EXPECT_EQ(Offers(logs), Offers(straightLogs)) << "every story and tutorial ends once, as in the walk without stops";
}

}  // namespace
