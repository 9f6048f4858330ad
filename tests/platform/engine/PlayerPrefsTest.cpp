// Tests of the stored settings: typed values, explicit save, atomic replacement, bad files.
#include "engine/system/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/system/Application.h"
#include "engine/system/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/ScopedDataDir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using engine::PlayerPrefs;
using testing_support::LogCapture;
using testing_support::ScopedDataDir;

// Drives the stored settings through their static calls and checks both what the getters return
// and what prefs.json holds on disk. Setters change memory only, Save writes the file, and Reload
// drops memory in favour of the file, so a test that wants proof of storage calls Save and then
// Reload. The helpers here read and write the file behind the settings' back and find copies that
// were set aside. Tests of bad files must write the file before the first settings call, since
// that call loads it.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// settings call reads it.
void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    // rfind starting at position 0 can match only at the very start, which makes it a prefix test.
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
  }
  return out;
}

// The framework constructs a new fixture for each test, so data_ is set up afresh each time and
// File() follows its path.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  fs::path File() const { return data_.path() / "prefs.json"; }
  ScopedDataDir data_;
};

TEST_F(PlayerPrefsTest, SavedValuesSurviveAReload) {
  // The quote and the line break both need escaping in JSON, so this value checks writer and
  // reader together.
  PlayerPrefs::SetString("nakama_auth_token", "tok\"en\n");
  PlayerPrefs::SetString("نام", "گربه");
  // The lowest int, spelled as a subtraction because 2147483648 does not fit an int literal.
  PlayerPrefs::SetInt("AccountHandler_UserID", -2147483647 - 1);
  PlayerPrefs::SetFloat("volume", 0.1f);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("nakama_auth_token"), "tok\"en\n");
  EXPECT_EQ(PlayerPrefs::GetString("نام"), "گربه");
  EXPECT_EQ(PlayerPrefs::GetInt("AccountHandler_UserID"), -2147483647 - 1);
  // Compared exactly: 0.1f has no finite binary form, so the text in the file must carry enough
  // digits to give the same float back.
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreGoneAfterAReload) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::SetInt("b", 3);
  // Drops the unsaved 2 and the key "b", and brings back the 1 that Save wrote.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, OtherTypeOrMissingKeyReadsAsDefault) {
  PlayerPrefs::SetString("s", "12");
  PlayerPrefs::SetInt("i", 12);
  PlayerPrefs::SetFloat("f", 1.0f);
  // Types are not converted on reading: the string "12" is no int, and the int 12 below is no
  // float.
  EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("f", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  // A whole float keeps its type through the file.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  // If 1.0 were written as plain 1, it would come back as an int and both of these reads would
  // give the wrong answer.
  EXPECT_EQ(PlayerPrefs::GetFloat("f", -1.0f), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  // The first Save put "b" on disk. Without this second one, Reload would bring it back.
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, FileIsPrivateJson) {
  PlayerPrefs::SetString("fcm_token", "abc");
  ASSERT_TRUE(PlayerPrefs::Save());
  struct stat st {};
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto doc = nlohmann::json::parse(ReadAll(File()));
  EXPECT_EQ(doc, nlohmann::json({{"fcm_token", "abc"}}));
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsTheOldFileAndTheNewValuesInMemory) {
  PlayerPrefs::SetString("k", "old");
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string before = ReadAll(File());
  PlayerPrefs::SetString("k", "new");
  LogCapture capture;
  // Arms a failure for the next write only, which is why the Save further down succeeds without
  // any cleanup.
  engine::AtomicFile::FailNextWriteAt(engine::AtomicWriteStep::Write);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(ReadAll(File()), before);
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "new");
  ASSERT_TRUE(PlayerPrefs::Save());  // a later save goes through
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("k"), "new");
}

TEST_F(PlayerPrefsTest, UnwritableFolderFailsTheSaveAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  PlayerPrefs::SetString("k", "old");
  ASSERT_TRUE(PlayerPrefs::Save());
  // The owner may read and enter the folder but not add or rename entries. The existing file is
  // itself still writable, so the failure expected below shows that Save needs to change the
  // folder rather than write in place.
  fs::permissions(data_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  PlayerPrefs::SetString("k", "new");
  LogCapture capture;
  EXPECT_FALSE(PlayerPrefs::Save());
  fs::permissions(data_.path(), fs::perms::owner_all);
  EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["k"], "old");
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
}

// Each parameter is the raw content of one bad prefs.json.
class PlayerPrefsCorrupt : public PlayerPrefsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlayerPrefsCorrupt, FileIsMovedAsideAndPrefsStartEmpty) {
  WriteAll(File(), GetParam());
  LogCapture capture;
  // This first access loads the file, so the capture has to exist already to see the error.
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
  EXPECT_FALSE(fs::exists(File()));
  const auto aside = AsideFiles(data_.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(aside[0]), GetParam());  // kept as it was, for inspection
  PlayerPrefs::SetInt("k", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

// A cut-off object, two valid documents whose root is not an object, an empty file and raw bytes.
// The last needs its explicit length of 3, because a string built from a literal would otherwise
// end at the leading zero byte.
INSTANTIATE_TEST_SUITE_P(Files, PlayerPrefsCorrupt,
                         ::testing::Values(std::string("{\"k\": "), std::string("[1, 2]"),
                                           std::string("\"text\""), std::string(""),
                                           std::string("\x00\xff\xfe", 3)));

TEST_F(PlayerPrefsTest, AHugeFileIsMovedAsideUnread) {
  WriteAll(File(), "");
  // 5 << 20 is 5,242,880 bytes, above the limit of 4,194,304.
  fs::resize_file(File(), 5u << 20);  // sparse
  LogCapture capture;
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_TRUE(capture.Contains("is larger than 4 MiB"));
  EXPECT_EQ(AsideFiles(data_.path()).size(), 1u);
}

TEST_F(PlayerPrefsTest, EntriesOfUnknownTypeAreDroppedWithAWarning) {
  // "b" and "c" are neither number nor string, and "d" is beyond the int maximum of 2147483647.
  // These three give the three warnings, while their neighbours still load.
  WriteAll(File(), R"({"a": 1, "b": [1], "c": true, "d": 99999999999, "e": "x", "f": 2.5})");
  LogCapture capture;
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("e"), "x");
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  EXPECT_FALSE(PlayerPrefs::HasKey("d"));
  EXPECT_EQ(capture.Count(LogType::Warning), 3u);
}

TEST_F(PlayerPrefsTest, NonFiniteFloatIsRefused) {
  LogCapture capture;
  // JSON has no way to write NaN or infinity, so the setter refuses them before they can reach a
  // file.
  PlayerPrefs::SetFloat("x", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("y", std::numeric_limits<float>::infinity());
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  EXPECT_FALSE(PlayerPrefs::HasKey("y"));
  EXPECT_EQ(capture.Count(LogType::Error), 2u);
}

TEST_F(PlayerPrefsTest, ANewDataFolderHasItsOwnSettings) {
  PlayerPrefs::SetString("k", "first");
  ASSERT_TRUE(PlayerPrefs::Save());
  {
    ScopedDataDir other;
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  }
  // Points the settings at the first folder again. "k" can return only from its file, which is why
  // it was saved before the switch.
  engine::Application::SetPersistentDataPath(data_.path());
  EXPECT_EQ(PlayerPrefs::GetString("k"), "first");
}

}  // namespace
