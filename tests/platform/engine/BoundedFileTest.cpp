// Reading outside files up to a cap: the whole file, or a status with its reason, and never
// more than the cap plus one byte read from an endless one.
#include "engine/system/BoundedFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::BoundedFile;
using engine::FileReadStatus;
using testing_support::ScopedTempDir;

// Reads files under a byte cap and checks the status, the reason text and the bytes that come
// back. A table of paths covers what isn't an ordinary file: an endless device, an empty one, a
// folder and a missing name. The last test fixes how sizes are worded, which the reasons for
// oversized files depend on.
TEST(BoundedFile, ReadsAFileUpToTheCapWhole) {
  ScopedTempDir dir;
  std::ofstream(dir.path() / "f", std::ios::binary) << std::string(100, 'a');
  // The cap is inclusive: 100 bytes pass at 100. At 99 the read is refused and returns no partial
  // content.
  const auto atCap = BoundedFile::Read(dir.path() / "f", 100);
  ASSERT_TRUE(atCap.ok()) << atCap.reason;
  EXPECT_EQ(atCap.bytes, std::string(100, 'a'));
  const auto over = BoundedFile::Read(dir.path() / "f", 99);
  EXPECT_EQ(over.status, FileReadStatus::TooLarge);
  EXPECT_EQ(over.reason, "is larger than 99 bytes");
  EXPECT_TRUE(over.bytes.empty());
}

// The name becomes the ending of the test's name, so it must be unique and made of letters, digits
// or underscores. The reason is matched as a part of the message, and an empty one matches any
// text.
struct StatusCase {
  const char* name;
  const char* path;  // "" for the test's folder, "@" for a file in it
  FileReadStatus status;
  const char* reason;
};

class BoundedFileStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(BoundedFileStatus, SaysWhy) {
  ScopedTempDir dir;
  const std::string given = GetParam().path;
  // The table is built before any test folder exists, so the two markers are turned into real
  // paths here.
  const fs::path path = given.empty() ? dir.path() : given == "@" ? dir.path() / "absent" : fs::path(given);
  // For the endless device the cap is what lets this call return at all.
  const auto read = BoundedFile::Read(path, BoundedFile::kMiB);
  EXPECT_EQ(read.status, GetParam().status);
  EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedFileStatus,
    ::testing::Values(StatusCase{"Endless", "/dev/zero", FileReadStatus::TooLarge, "larger than 1 MiB"},
                      StatusCase{"Folder", "", FileReadStatus::Folder, "is a folder"},
                      StatusCase{"Missing", "@", FileReadStatus::Missing, "does not exist"},
                      StatusCase{"Empty", "/dev/null", FileReadStatus::Ok, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedFile, SizesReadAsPeopleWriteThem) {
  EXPECT_EQ(BoundedFile::SizeText(4 * BoundedFile::kMiB), "4 MiB");
  // 65536 is a whole number of KiB and is shown as such; 1000 isn't a multiple of 1024 and stays
  // in bytes.
  EXPECT_EQ(BoundedFile::SizeText(64 * 1024), "64 KiB");
  EXPECT_EQ(BoundedFile::SizeText(1000), "1000 bytes");
}

}  // namespace
