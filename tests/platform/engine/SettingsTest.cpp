// Tests of the settings layers: precedence, value forms, bad files, and values kept out of logs.
#include "engine/system/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/system/Resources.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

// Resolves settings from real JSON files in a temporary folder, the environment and flags, and
// reads them back through the static Settings. The fixture points the resource root at that
// folder, so a test supplies its own defaults. Defaults are read on first use after a reset, so
// tests write them before touching a setting. Settings, the root and the environment are
// process-wide, which is why they are put back around each fixture test. LogCapture checks what is
// reported, and that values stay out of it.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the text is on disk before anyone
  // reads it. Binary mode keeps the byte count exact, which the size cap test needs.
  std::ofstream(p, std::ios::binary) << text;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(dir_.path() / "resources");
    Settings::Reset();
  }
  // Runs even when an ASSERT ended the test early, so a variable or flag set there cannot reach
  // the next test.
  void TearDown() override {
    ::unsetenv("GILDMERE_SERVER_HOST");
    Settings::Reset();
    engine::Resources::SetRoot({});
  }
  void WriteDefaults(const std::string& json) { WriteFile(dir_.path() / "resources/Settings/Defaults.json", json); }
  // Each call overwrites the same settings.json, so a value that outlives a second call was kept
  // in memory and not read again from disk.
  fs::path WriteSettingsFile(const std::string& json) {
    const fs::path p = dir_.path() / "settings.json";
    WriteFile(p, json);
    return p;
  }
  ScopedTempDir dir_;
};

// Each layer is its own bit, so a case can combine them: kDefaults | kFile is 3.
enum Layer : unsigned { kDefaults = 1, kFile = 2, kEnv = 4, kFlag = 8 };

struct PrecedenceCase {
  unsigned layers;
  const char* expected;  // nullptr: no value
};

class SettingsPrecedence : public SettingsTest, public ::testing::WithParamInterface<PrecedenceCase> {};

// Each layer present stores its own name under one key, so the value read back tells which layer
// won.
TEST_P(SettingsPrecedence, FlagThenEnvironmentThenFileThenDefaults) {
  const unsigned layers = GetParam().layers;
  // With the layer off, the defaults are still written as an empty object, so there is a valid
  // file that lacks the key.
  WriteDefaults(layers & kDefaults ? R"({"server.host": "defaults"})" : "{}");
  if (layers & kFile) {
    ASSERT_TRUE(Settings::LoadFile(WriteSettingsFile(R"({"server.host": "file"})")));
  }
  if (layers & kEnv) ::setenv("GILDMERE_SERVER_HOST", "env", 1);
  if (layers & kFlag) Settings::SetFlag("server.host", "flag");
  const auto value = Settings::Get("server.host");
  if (GetParam().expected) {
    // An empty optional compares unequal to a string, so a missing value fails the check without
    // being dereferenced.
    EXPECT_EQ(value, std::string(GetParam().expected));
  } else {
    EXPECT_EQ(value, std::nullopt);
  }
}

// Besides the growing stack, some rows skip layers, such as file with flag or defaults with
// environment, to show that the order does not depend on the layers between.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsPrecedence,
    ::testing::Values(PrecedenceCase{0, nullptr}, PrecedenceCase{kDefaults, "defaults"},
                      PrecedenceCase{kDefaults | kFile, "file"},
                      PrecedenceCase{kDefaults | kFile | kEnv, "env"},
                      PrecedenceCase{kDefaults | kFile | kEnv | kFlag, "flag"},
                      PrecedenceCase{kFile | kFlag, "flag"}, PrecedenceCase{kEnv, "env"},
                      PrecedenceCase{kDefaults | kEnv, "env"}, PrecedenceCase{kFile, "file"}));

struct EnvNameCase {
  const char* key;
  const char* name;
};

class SettingsEnvName : public ::testing::TestWithParam<EnvNameCase> {};

// Dots and dashes become underscores and digits stay, so save-password2 ends in SAVE_PASSWORD2. A
// capital inside a word adds no underscore: apiKey gives APIKEY.
TEST_P(SettingsEnvName, UpperCasedWithPrefix) {
  EXPECT_EQ(Settings::EnvironmentName(GetParam().key), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsEnvName,
                         ::testing::Values(EnvNameCase{"server.host", "GILDMERE_SERVER_HOST"},
                                           EnvNameCase{"apiKey", "GILDMERE_APIKEY"},
                                           EnvNameCase{"save-password2", "GILDMERE_SAVE_PASSWORD2"}));

TEST_F(SettingsTest, PlainJsonValuesReadAsText) {
  WriteDefaults("{}");
  ASSERT_TRUE(Settings::LoadFile(WriteSettingsFile(R"({"port": 7350, "ssl": false, "ratio": 0.5})")));
  EXPECT_EQ(Settings::Get("port"), std::string("7350"));
  EXPECT_EQ(Settings::Get("ssl"), std::string("false"));
  EXPECT_EQ(Settings::Get("ratio"), std::string("0.5"));
}

TEST_F(SettingsTest, ValuesNeverReachTheLog) {
  WriteDefaults(R"({"nested": {"pw": "hunter3"}})");
  // Capturing starts before the defaults are first read, so the warning about their nested object
  // is counted along with the one about the file's list.
  LogCapture capture;
  ASSERT_TRUE(Settings::LoadFile(WriteSettingsFile(R"({"password": "hunter2", "list": ["hunter4"]})")));
  EXPECT_EQ(Settings::Get("password"), std::string("hunter2"));
  EXPECT_EQ(Settings::Get("list"), std::nullopt);
  EXPECT_EQ(Settings::Get("nested"), std::nullopt);
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 2u);  // the two ignored keys, by name
  EXPECT_TRUE(capture.Contains("list"));
  EXPECT_FALSE(capture.Contains("hunter"));
}

TEST_F(SettingsTest, MalformedFileIsRefusedAndTheEarlierFileStays) {
  WriteDefaults("{}");
  ASSERT_TRUE(Settings::LoadFile(WriteSettingsFile(R"({"k": "first"})")));
  LogCapture capture;
  // The closing brace is missing, so parsing fails with the value already in the text; the error
  // must not quote it.
  EXPECT_FALSE(Settings::LoadFile(WriteSettingsFile(R"({"k": "hunter2")")));
  // This is valid JSON, but the top level must be an object.
  EXPECT_FALSE(Settings::LoadFile(WriteSettingsFile(R"(["k"])")));
  EXPECT_FALSE(Settings::LoadFile(dir_.path() / "absent.json"));
  EXPECT_EQ(capture.Count(engine::LogType::Error), 3u);
  EXPECT_FALSE(capture.Contains("hunter2"));
  EXPECT_EQ(Settings::Get("k"), std::string("first"));
}

struct UnfitFileCase {
  const char* name;
  const char* file;  // "" for the test's own folder
  const char* reason;
};

class SettingsUnfitFile : public SettingsTest, public ::testing::WithParamInterface<UnfitFileCase> {};

// An endless file (/dev/zero) must be refused after a bounded read, not read into memory.
TEST_P(SettingsUnfitFile, IsRefusedWithItsReason) {
  // The temporary folder does not exist yet when the table is built, so its path has to be filled
  // in here.
  const fs::path file = GetParam().file[0] != '\0' ? fs::path(GetParam().file) : dir_.path();
  LogCapture capture;
  EXPECT_FALSE(Settings::LoadFile(file));
  EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
  EXPECT_TRUE(capture.Contains(GetParam().reason));
}

// The last argument turns each case's name into a test name, so names may hold only letters,
// digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Table, SettingsUnfitFile,
                         ::testing::Values(UnfitFileCase{"Endless", "/dev/zero", "larger than 1 MiB"},
                                           UnfitFileCase{"Folder", "", "is a folder"},
                                           UnfitFileCase{"Missing", "/nonexistent/s.json", "does not exist"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AFileJustUnderTheCapIsRead) {
  WriteDefaults("{}");
  std::string json = R"({"k": "v", "pad": ")";
  // The 2 bytes taken off are the closing quote and brace, so the 19-byte opening, the padding and
  // those two add up to exactly the cap.
  json += std::string(Settings::kMaxFileBytes - json.size() - 2, 'x') + "\"}";
  ASSERT_EQ(json.size(), Settings::kMaxFileBytes);
  ASSERT_TRUE(Settings::LoadFile(WriteSettingsFile(json)));
  EXPECT_EQ(Settings::Get("k"), std::string("v"));
  // The cap itself is allowed. A trailing space leaves the JSON valid, so only the one extra byte
  // can cause this refusal.
  EXPECT_FALSE(Settings::LoadFile(WriteSettingsFile(json + " ")));
}

TEST_F(SettingsTest, MalformedDefaultsAreLoggedOnceAndGiveNothing) {
  WriteDefaults("{oops");
  LogCapture capture;
  EXPECT_EQ(Settings::Get("a"), std::nullopt);
  // Asking for a different key shows that the failed read is remembered for the whole file, not
  // per key.
  EXPECT_EQ(Settings::Get("b"), std::nullopt);
  EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
}

TEST(SettingsShipped, DefaultsFileIsAJsonObject) {
  // Leaves the temporary folders behind, so the defaults come from the standard resource root. A
  // malformed file there would log an error on the first Get.
  engine::Resources::SetRoot({});
  Settings::Reset();
  LogCapture capture;
  EXPECT_EQ(Settings::Get("no such setting"), std::nullopt);
  EXPECT_EQ(capture.Count(), 0u);
}

}  // namespace
