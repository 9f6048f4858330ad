// The game binary refusing what it cannot run with: each case ends at once with its reason and
// status, under a time limit (a hang fails the test instead of stopping the suite).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildRun;
using testing_support::RunAs;
using testing_support::RunChild;
using testing_support::ScopedTempDir;

constexpr unsigned kTimeLimitSeconds = 60;

std::string Resources() { return (fs::path(GM_SOURCE_DIR) / "resources").string(); }

struct RefusalCase {
  const char* name;
  // The flags, with "{dir}" standing for a fresh folder of the test's own.
  std::vector<std::string> args;
  int status;
  const char* reason;
  RunAs as = RunAs::Self;
};

class GildmereRefuses : public ::testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override {
    if (!fs::exists(testing_support::BuiltProgram("gildmere"))) GTEST_SKIP() << "gildmere is not built";
    // Reachable by an unprivileged child: a read-only folder in an open one.
    fs::permissions(dir_.path(), fs::perms(0755));
    std::ofstream(dir_.path() / "a-file") << "not a folder";
    fs::create_directory(dir_.path() / "read-only");
    fs::permissions(dir_.path() / "read-only", fs::perms(0555));
    std::ofstream(dir_.path() / "empty-password.json") << R"({"save.password": ""})";
    fs::create_directories(dir_.path() / "data-with-folder-save" / "GameData.dat");
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_.path() / "read-only", fs::perms(0755), ec);
  }

  std::vector<std::string> Args() const {
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
      if (const auto at = a.find("{dir}"); at != std::string::npos) a.replace(at, 5, dir_.path().string());
      args.push_back(a);
    }
    return args;
  }

  ScopedTempDir dir_;
};

TEST_P(GildmereRefuses, AtOnceWithItsReasonAndStatus) {
  if (GetParam().as == RunAs::Unprivileged) {
    // A build under a private folder (a home folder of mode 700) cannot be run by nobody.
    const fs::path unreachable = testing_support::UnreachableByUnprivileged(
        {testing_support::BuiltProgram("gildmere"), Resources(), dir_.path()});
    if (!unreachable.empty()) {
      GTEST_SKIP() << "the unprivileged user this case runs the game as cannot reach " << unreachable
                   << " (a folder on its way is private); build in a folder others can enter to run it";
    }
  }
  std::vector<std::string> args = {"--headless", "--frames", "30", "--dt", "0.02", "--resources", Resources()};
  const std::vector<std::string> own = Args();
  args.insert(args.end(), own.begin(), own.end());
  const ChildRun run = RunChild(testing_support::BuiltProgram("gildmere"), args, kTimeLimitSeconds, GetParam().as);
  ASSERT_FALSE(run.timedOut) << "the game hung:\n" << run.output;
  EXPECT_EQ(run.exitCode, GetParam().status) << run.output;
  EXPECT_NE(run.output.find(GetParam().reason), std::string::npos) << run.output;
}

const RefusalCase kRefusals[] = {
    {"DataDirIsAFile", {"--data-dir", "{dir}/a-file"}, 1, "cannot keep the player's progress"},
    {"DataDirUnderProc", {"--data-dir", "/proc/gildmere-test/data"}, 1, "cannot keep the player's progress"},
    {"DataDirIsProc", {"--data-dir", "/proc"}, 1, "does not take files"},
    {"DataDirUnderAReadOnlyFolder", {"--data-dir", "{dir}/read-only/data"}, 1,
     "cannot keep the player's progress", RunAs::Unprivileged},
    {"EmptyDataDir", {"--data-dir", ""}, 2, "--data-dir needs a value"},
    {"FlagAsDataDir", {"--data-dir", "--resources", "{dir}"}, 2, "--data-dir needs a value"},
    {"EndlessSettingsFile", {"--data-dir", "{dir}/d", "--settings", "/dev/zero"}, 2, "larger than 1 MiB"},
    {"SettingsFolder", {"--data-dir", "{dir}/d", "--settings", "{dir}"}, 2, "is a folder"},
    {"JpegScreenshot", {"--data-dir", "{dir}/d", "--screenshot", "{dir}/x.jpg"}, 2, "must end in .png"},
    {"EmptySavePassword", {"--data-dir", "{dir}/d", "--settings", "{dir}/empty-password.json"}, 1,
     "save.password"},
    {"UnreadableSave", {"--data-dir", "{dir}/data-with-folder-save"}, 1, "the save file could not be read"},
};

INSTANTIATE_TEST_SUITE_P(Table, GildmereRefuses, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// An unusable data folder is said in one line, nothing else.
TEST(GildmereDataFolder, AFileInTheWayIsOneLine) {
  if (!fs::exists(testing_support::BuiltProgram("gildmere"))) GTEST_SKIP() << "gildmere is not built";
  ScopedTempDir dir;
  std::ofstream(dir.path() / "a-file") << "x";
  const ChildRun run = RunChild(testing_support::BuiltProgram("gildmere"),
                                {"--headless", "--frames", "1", "--resources", Resources(), "--data-dir",
                                 (dir.path() / "a-file").string()},
                                kTimeLimitSeconds);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  EXPECT_TRUE(run.output.starts_with("gildmere: cannot keep the player's progress: ")) << run.output;
}

// The unreadable save stays where it was, untouched; nothing is moved aside or written.
TEST(GildmereSave, AnUnreadableSaveIsLeftAsItIs) {
  if (!fs::exists(testing_support::BuiltProgram("gildmere"))) GTEST_SKIP() << "gildmere is not built";
  ScopedTempDir dir;
  fs::create_directories(dir.path() / "GameData.dat");
  const ChildRun run = RunChild(testing_support::BuiltProgram("gildmere"),
                                {"--headless", "--frames", "30", "--dt", "0.02", "--resources", Resources(),
                                 "--data-dir", dir.path().string()},
                                kTimeLimitSeconds);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(fs::is_directory(dir.path() / "GameData.dat"));
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace

namespace {

// Headless with nothing to end it the game runs on: its first line says how to stop it and how
// to run a bounded number of frames; a bounded run does not say so.
TEST(GildmereHeadless, AnUnboundedRunSaysHowToStopIt) {
  if (!fs::exists(testing_support::BuiltProgram("gildmere"))) GTEST_SKIP() << "gildmere is not built";
  constexpr const char* kHow = "gildmere: running headless until stopped (Ctrl+C); --frames N stops after N frames";
  ScopedTempDir dir;
  const std::vector<std::string> base = {"--headless", "--resources", Resources(), "--data-dir", dir.path().string()};
  const ChildRun endless = RunChild(testing_support::BuiltProgram("gildmere"), base, 5);
  EXPECT_TRUE(endless.timedOut) << "it ran on until stopped";
  EXPECT_TRUE(endless.output.starts_with(std::string(kHow) + "\n")) << endless.output;

  std::vector<std::string> bounded = base;
  for (const char* a : {"--frames", "5", "--dt", "0.02"}) bounded.emplace_back(a);
  const ChildRun run = RunChild(testing_support::BuiltProgram("gildmere"), bounded, kTimeLimitSeconds);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find(kHow), std::string::npos) << run.output;
}

}  // namespace
