// The reminders and the analytics of a whole headless run: a returning player at 23:00 on
// 1 March (TZ=UTC) goes to the castle, leaves the game (pause) and comes back (resume), wins a
// level by autoplay and quits. What notifications.json holds after each, read from the
// notification layer's log lines and from the file the quit leaves, and the level's events in
// the analytics and attribution logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildRun;
using testing_support::ScopedEnv;

// 2026-03-01 23:00 UTC, and the same moment in the record's seconds since year 1.
constexpr int64_t kClock = 1772406000;
constexpr int64_t kRecordSeconds = kClock + 62135596800;
constexpr int64_t kRecordEpochSeconds = 62135596800;

const std::vector<std::string> kReminders = {
    "2026-03-03 07:30:00", "2026-03-05 18:30:00", "2026-03-07 18:30:00", "2026-03-09 18:30:00",
    "2026-03-12 18:30:00", "2026-03-15 18:30:00", "2026-03-25 18:30:00",
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<nlohmann::json> JsonLines(const fs::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The fire times the notification layer logged between the two marks of the output.
std::vector<std::string> Scheduled(const std::string& output, std::size_t from, std::size_t to) {
  static const std::regex line("Notify: scheduled #[0-9]+ on default_channel for ([0-9: -]+) \\(");
  std::vector<std::string> times;
  const std::string part = output.substr(from, to - from);
  for (std::sregex_iterator it(part.begin(), part.end(), line), end; it != end; ++it) times.push_back((*it)[1]);
  return times;
}

std::string Local(int64_t recordSeconds) {
  const std::time_t unix = static_cast<std::time_t>(recordSeconds - kRecordEpochSeconds);
  std::tm parts{};
  gmtime_r(&unix, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

class GildmereReminders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(testing_support::BuiltProgram("gildmere"))) GTEST_SKIP() << "gildmere is not built";
  }
  testing_support::ScopedTempDir dir;
};

TEST_F(GildmereReminders, PauseResumeALevelAndQuitScheduleCancelAndScheduleAgainAndTheLevelIsReported) {
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  // Past the first story, three lives of five, the last taken ten minutes ago; nothing offered
  // that would cover the castle.
  const nlohmann::json record = {
      {"tutorialProgress", 10}, {"level", 10}, {"life", 3}, {"lifeConsumeTime", kRecordSeconds - 600},
      {"notificationEnabled", true}, {"coin", 2400}, {"scrollNum", 3}, {"finishTaskString", "0;1;2;"},
      {"PreGetDailyBonusTime2", "2026:03:01"}, {"ComboShowNum", 1}, {"ComboStartTM", kRecordSeconds - 3600},
      {"SaleShowNum", 1}, {"SaleShowTime_L", kRecordSeconds - 3600}, {"BankSaleShowNum", 1},
      {"BankSaleStartTM", kRecordSeconds - 3600}, {"isShowBankLastTime", true}};
  std::ofstream(dir.path() / "record.json") << record.dump();
  std::ofstream(dir.path() / "run.txt") << "until InitGame: start menu shown 60\n"
                                           "tap PlayBtn\n"
                                           "wait 4\n"
                                           "pause\n"
                                           "wait 1\n"
                                           "resume\n"
                                           "wait 1\n"
                                           "tap enterGameBtn\n"
                                           "wait 1\n"
                                           "tap startGameBtn\n"
                                           "include " GM_SOURCE_DIR "/tests/fixtures/firsthour/level-start.txt\n"
                                           "include " GM_SOURCE_DIR "/tests/fixtures/firsthour/level-won.txt\n"
                                           "quit\n";
  const fs::path dumped = dir.path() / "after.json";
  const ScopedEnv utc("TZ", "UTC");
  const ScopedEnv offline("GILDMERE_NAKAMA_HOST", "");
  const ChildRun run = testing_support::RunChild(
      testing_support::BuiltProgram("gildmere"),
      {"--headless", "--dt", "0.0166667", "--frames", "40000", "--seed", "7", "--clock", std::to_string(kClock),
       "--data-dir", data.string(), "--resources", (fs::path(GM_SOURCE_DIR) / "resources").string(), "--record",
       (dir.path() / "record.json").string(), "--input", (dir.path() / "run.txt").string(), "--dump-record",
       dumped.string()},
      900);
  ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);

  const std::string& out = run.output;
  const std::size_t paused = out.find("TestDriver: pause");
  const std::size_t resumed = out.find("TestDriver: resume", paused);
  ASSERT_NE(paused, std::string::npos) << "the pause step ran";
  ASSERT_NE(resumed, std::string::npos);

  // After the pause the file holds the seven reminders, in order, and the record's two life
  // notices: the one life 15 minutes after it was taken, the refill half an hour later.
  std::vector<std::string> atPause = kReminders;
  atPause.insert(atPause.end(), {"2026-03-01 23:05:00", "2026-03-01 23:35:00"});
  EXPECT_EQ(Scheduled(out, paused, resumed), atPause);
  EXPECT_LT(out.find("(9 in notifications.json)", paused), resumed);
  // The resume empties it before anything else is scheduled (by the quit).
  const std::size_t nextScheduled = out.find("Notify: scheduled #", resumed);
  EXPECT_LT(out.find("(0 in notifications.json)", resumed), nextScheduled) << "the resume cancels everything";

  // After the quit: the seven again and the life notices the record calls for.
  const nlohmann::json after = nlohmann::json::parse(Read(dumped));
  const int life = after["life"];
  const int64_t consumed = after["lifeConsumeTime"];
  const int64_t quitSeconds = after["LastQuitTime"].get<int64_t>() / 10'000'000;
  ASSERT_EQ(life, 3) << "the level took a life and the win gave it back";
  std::vector<std::string> expected = kReminders;
  expected.push_back(Local(quitSeconds + std::llabs(consumed + 900 - quitSeconds)));
  expected.push_back(Local(quitSeconds + std::llabs(consumed + 900 + 1800 - quitSeconds)));
  EXPECT_EQ(Scheduled(out, resumed, out.size()), expected) << "the quit's, and nothing in between";
  const nlohmann::json file = nlohmann::json::parse(Read(data / "notifications.json"));
  std::vector<std::string> kept;
  for (const nlohmann::json& n : file["notifications"]) kept.push_back(n["fireTime"]);
  EXPECT_EQ(kept, expected) << "the file the quit leaves";
  EXPECT_EQ(file["channels"][0]["id"], "default_channel");

  // The level's events: the analytics service has them all, the attribution service the mapped
  // design events, with their value, and not the resource event.
  std::vector<std::string> analytics;
  for (const nlohmann::json& line : JsonLines(data / "analytics_events.log")) {
    analytics.push_back(line.value("kind", "") + ":" + line.value("name", ""));
  }
  for (const char* event : {"initialize:", "design:GameLoaded", "design:OnClickPlayButton", "design:startLevel",
                            "design:winLevel", "resource:level"}) {
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), event), analytics.end()) << event;
  }
  const std::vector<nlohmann::json> attribution = JsonLines(data / "adtrace_events.log");
  const nlohmann::json tokens = nlohmann::json::parse(Read(fs::path(GM_SOURCE_DIR) / "resources/Config/Analytics/AdTraceTokens.json"));
  const auto tokenOf = [&](const std::string& name) {
    for (const nlohmann::json& row : tokens["data"]) {
      if (row["event"] == name) return row["token"].get<std::string>();
    }
    return std::string();
  };
  const auto tracked = [&](const std::string& name) {
    std::optional<nlohmann::json> found;
    for (const nlohmann::json& line : attribution) {
      if (line["token"] == tokenOf(name)) found = line;
    }
    return found;
  };
  // The level played, and the record's level when the win screen opens (the next one).
  for (const auto& [name, value] : {std::pair{"startLevel", "10"}, std::pair{"winLevel", "11"}}) {
    SCOPED_TRACE(name);
    const std::optional<nlohmann::json> line = tracked(name);
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["parameters"], nlohmann::json::array({nlohmann::json::array({"value", value})}));
  }
  EXPECT_TRUE(tracked("GameLoaded"));
  EXPECT_EQ(tokenOf("level"), "") << "the level report is a resource event: the analytics service only";
}

}  // namespace
