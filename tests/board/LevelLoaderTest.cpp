// Where a level comes from: a sound hot-fix override, else the shipped level; broken files logged.
#include "board/LevelLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LevelTestFiles.h"
#include "board/LevelParseResult.h"
#include "engine/system/Resources.h"
#include "support/LogCapture.h"
#include "support/ScopedDataDir.h"
#include "support/ScopedTempDir.h"

namespace game {
namespace {

using testing_levels::FixturePath;
using testing_levels::ReadBytes;
using testing_levels::ShippedLevelNumbers;

// The folders are made first because an ofstream does not create them. The stream is a temporary,
// so the file is flushed and closed before the function returns and can be read at once.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class LevelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(resources.path()); }
  // Runs before the members are destroyed, so the resource root is reset while the temporary
  // folder still exists and no later test is left pointing at a deleted one.
  void TearDown() override { engine::Resources::SetRoot({}); }

  // Copies a fixture under the name of a shipped level, so a test can give any level number any
  // content.
  void Ship(int level, const std::string& fixture) {
    WriteFile(resources.path() / ("Levels/Level_" + std::to_string(level) + ".txt"),
              ReadBytes(FixturePath(fixture)));
  }
  void Override(int level, const std::string& text) {
    // The override's folder and file name differ from the shipped ones: Level/level_3.txt against
    // Levels/Level_3.txt.
    WriteFile(data.path() / ("Level/level_" + std::to_string(level) + ".txt"), text);
  }
  // The move count tells the tests which file was used: the fixture says 20, an override made here
  // says something else.
  static std::string WithMove(int move) {
    std::string text = ReadBytes(FixturePath("valid_small.txt"));
    text.replace(text.find("\"move\":20"), 9, "\"move\":" + std::to_string(move));
    return text;
  }

  testing_support::ScopedDataDir data;
  testing_support::ScopedTempDir resources;
  testing_support::LogCapture log;
};

TEST_F(LevelLoaderTest, ReadsTheShippedLevelWhenThereIsNoOverride) {
  Ship(3, "valid_small.txt");
  // The data folder holds no override here, so the move count of 20 can only come from the shipped
  // file.
  const LevelParseResult result = LevelLoader::Load(3);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.level->move, 20);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(LevelLoaderTest, ASoundOverrideReplacesTheShippedLevel) {
  Ship(3, "valid_small.txt");
  Override(3, WithMove(33));
  const LevelParseResult result = LevelLoader::Load(3);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.level->move, 33);
  // Only level 3 is overridden.
  Ship(4, "valid_small.txt");
  // Level 4 has the same shipped content as level 3 but still reads 20 while the override for 3 is
  // in place.
  EXPECT_EQ(LevelLoader::Load(4).level->move, 20);
}

TEST_F(LevelLoaderTest, ABrokenOverrideIsLoggedAndTheShippedLevelUsed) {
  Ship(3, "valid_small.txt");
  // Three depths of damage: text that is not JSON, a map of the wrong length, and a map of the
  // right length whose vase does not fit the grid. Each must lead to the same fallback.
  for (const char* broken : {"short_map.txt", "not_json.txt", "vase_past_edge.txt"}) {
    // Cleared before every load, because exactly one error per broken file is expected below.
    log.Clear();
    Override(3, ReadBytes(FixturePath(broken)));
    const LevelParseResult result = LevelLoader::Load(3);
    ASSERT_TRUE(result.ok()) << broken;
    EXPECT_EQ(result.level->move, 20) << broken;
    // Fatal, because the next line takes the front of the list and needs at least one entry.
    ASSERT_EQ(log.Count(engine::LogType::Error), 1u) << broken;
    const std::string line = log.Lines().front().message;
    EXPECT_NE(line.find("Level file \"" + LevelLoader::OverridePath(3) + "\": "), std::string::npos)
        << line;
    EXPECT_NE(line.find("using the shipped level"), std::string::npos) << line;
  }
}

TEST_F(LevelLoaderTest, AHugeOverrideIsRefusedUnreadAndTheShippedLevelUsed) {
  Ship(3, "valid_small.txt");
  Override(3, "");
  // 9u << 20 is 9,437,184 bytes, just over the limit of 8 MiB or 8,388,608. The file is first
  // created empty, since resize_file needs an existing one.
  std::filesystem::resize_file(LevelLoader::OverridePath(3), 9u << 20);  // sparse
  const LevelParseResult result = LevelLoader::Load(3);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.level->move, 20);
  EXPECT_EQ(log.CountContaining("is larger than 8 MiB; using the shipped level"), 1u);
}

TEST_F(LevelLoaderTest, AnEmptyOverrideCountsAsAbsent) {
  Ship(3, "valid_small.txt");
  Override(3, "");
  const LevelParseResult result = LevelLoader::Load(3);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.level->move, 20);
  // An empty override is passed over without an error line, unlike one with broken content.
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(LevelLoaderTest, ABrokenShippedLevelIsRefusedWithALogLine) {
  Ship(5, "position_outside.txt");
  const LevelParseResult result = LevelLoader::Load(5);
  EXPECT_FALSE(result.ok());
  // The message names the resource path without its .txt ending, then the exact entry at fault:
  // the third position of the second path.
  EXPECT_EQ(result.error,
            "Level file \"Levels/Level_5\": boardData[0].pathList[1].v[2] (x 3, y 0) is outside "
            "the 3 x 3 grid");
  EXPECT_TRUE(log.Contains(result.error));
}

TEST_F(LevelLoaderTest, ALevelThatIsNotThereIsRefusedQuietly) {
  // Nothing was written for 999, so this is the plain absent case. It is refused like a broken
  // level but leaves no error in the log.
  const LevelParseResult result = LevelLoader::Load(999);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error, "Level file \"Levels/Level_999\": not shipped");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(LevelLoaderTest, AnOverrideAloneIsEnough) {
  // The resource folder is empty here, so a sound override needs no shipped level behind it.
  Override(7, WithMove(12));
  const LevelParseResult result = LevelLoader::Load(7);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.level->move, 12);
}

TEST(LevelLoaderShipped, LoadsEveryShippedLevelFromTheResources) {
  // A fresh data folder keeps overrides lying on the machine from standing in for the shipped
  // files.
  testing_support::ScopedDataDir data;
  testing_support::LogCapture log;
  // This test does not use the fixture class, so it sets the root itself and has to reset it at
  // the end. The checks are all EXPECT, so a failing level does not skip that reset.
  engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "resources");
  for (int n : ShippedLevelNumbers()) {
    const LevelParseResult result = LevelLoader::Load(n);
    EXPECT_TRUE(result.ok()) << result.error;
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  engine::Resources::SetRoot({});
}

}  // namespace
}  // namespace game
