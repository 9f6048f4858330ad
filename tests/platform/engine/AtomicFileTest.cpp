// Tests of whole-file replacement: content, mode, and the old file surviving every failed step.
#include "engine/system/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::AtomicWriteStep;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

// Checks whole-file writes by looking at the folder afterwards: the content read back in binary,
// the permission bits, and the number of entries, which shows up a forgotten temporary file.
// Failures are produced by arming a fault at a chosen step and then writing over a file that
// already holds "old". The remaining tests cover the access mode that follows the replaced file,
// the removal of leftover temporaries, and a target folder that doesn't exist.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Names with a leading dot are counted too, so a temporary such as ".save.dat.tmp-a1B2c3" would
// raise the result.
std::size_t EntriesIn(const std::filesystem::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(AtomicFile, WritesContentWithOwnerOnlyMode) {
  ScopedTempDir dir;
  const auto file = dir.path() / "save.dat";
  // The explicit length of 3 keeps the zero byte and the "b"; a plain literal would end at "a".
  ASSERT_TRUE(AtomicFile::Write(file, std::string("a\0b", 3)));
  EXPECT_EQ(ReadAll(file), std::string("a\0b", 3));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds, leaving read and write for the
  // owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(AtomicFile::Write(file, "second"));
  EXPECT_EQ(ReadAll(file), "second");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);  // no temp file left behind
}

// The parameter is the step that fails, so the test body runs once for each step in the list
// below.
class AtomicFileFailure : public ::testing::TestWithParam<AtomicWriteStep> {};

TEST_P(AtomicFileFailure, LeavesOldFileAndNoTempFile) {
  ScopedTempDir dir;
  const auto file = dir.path() / "save.dat";
  ASSERT_TRUE(AtomicFile::Write(file, "old"));
  // Capture starts after the first write and before the fault, so the error counted below belongs
  // to the failing write.
  LogCapture capture;
  // The fault hits the next write, whichever it is, so it must be armed after "old" has landed.
  AtomicFile::FailNextWriteAt(GetParam());
  EXPECT_FALSE(AtomicFile::Write(file, "new content"));
  EXPECT_EQ(ReadAll(file), "old");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
  EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
  // The fault was for one write only.
  EXPECT_TRUE(AtomicFile::Write(file, "later"));
  EXPECT_EQ(ReadAll(file), "later");
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFailure,
                         ::testing::Values(AtomicWriteStep::Create, AtomicWriteStep::Write,
                                           AtomicWriteStep::Sync, AtomicWriteStep::Rename));

TEST(AtomicFile, KeepReplacedKeepsTheOldModeAndSharesANewFile) {
  ScopedTempDir dir;
  const auto file = dir.path() / "level.txt";
  ASSERT_TRUE(AtomicFile::Write(file, "new", engine::FileAccess::KeepReplaced));
  // With no file to replace, this access mode gives 0644 instead of the 0600 of a default write.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0644));
  // 0640 is neither of the two modes a new file gets, so finding it after the second write shows
  // it was taken from the replaced file.
  fs::permissions(file, fs::perms(0640));
  ASSERT_TRUE(AtomicFile::Write(file, "again", engine::FileAccess::KeepReplaced));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_EQ(ReadAll(file), "again");
}

TEST(AtomicFile, StaleTemporariesOfTheFileAloneAreRemoved) {
  ScopedTempDir dir;
  const auto file = dir.path() / "GameData.dat";
  ASSERT_TRUE(AtomicFile::Write(file, "save"));
  // Only the first two match: a leading dot, the exact file name, ".tmp-" and six characters. The
  // others belong to another file, have a nine-character ending, or lack the dot.
  for (const char* name : {".GameData.dat.tmp-a1B2c3", ".GameData.dat.tmp-zzzzzz", ".Other.dat.tmp-a1B2c3",
                           ".GameData.dat.tmp-long-name", "GameData.dat.tmp-a1B2c3"})
    std::ofstream(dir.path() / name) << "x";
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(file), 2);
  EXPECT_FALSE(fs::exists(dir.path() / ".GameData.dat.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(dir.path() / ".Other.dat.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(dir.path() / ".GameData.dat.tmp-long-name"));
  EXPECT_TRUE(fs::exists(dir.path() / "GameData.dat.tmp-a1B2c3"));
  EXPECT_EQ(ReadAll(file), "save");
  // A folder that doesn't exist counts as nothing to remove, not as a failure.
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir.path() / "absent" / "x.dat"), 0);
}

TEST(AtomicFile, MissingFolderFailsWithOneLine) {
  ScopedTempDir dir;
  LogCapture capture;
  // Write doesn't create the parent folder; it returns false and logs a single error.
  EXPECT_FALSE(AtomicFile::Write(dir.path() / "absent" / "x.dat", "data"));
  EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
}

}  // namespace
