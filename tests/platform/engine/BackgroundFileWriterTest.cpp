// The background writer: the newest copy of each file lands, failures are said on the caller's
// thread at the next Submit or Flush, and the old file stays whole after a failed write.
#include "engine/system/BackgroundFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/system/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

using engine::BackgroundFileWriter;
using testing_support::LogCapture;
using testing_support::ScopedTempDir;

// Hands file contents to the writer with Submit, waits with Flush, and reads the files back to see
// which copy landed. Reading is only valid after Flush or after the writer is destroyed, since a
// submitted copy may still be waiting before that. One test arms a fault to see that a failure is
// reported and doesn't block later copies.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BackgroundFileWriter, TheNewestCopyOfEachFileLands) {
  ScopedTempDir dir;
  BackgroundFileWriter writer;
  for (int i = 0; i < 200; ++i) {
    writer.Submit(dir.path() / "a.dat", "a" + std::to_string(i));
    // b.dat is submitted on even rounds only, so its last copy is b198 while a.dat ends at a199.
    if (i % 2 == 0) writer.Submit(dir.path() / "b.dat", "b" + std::to_string(i));
  }
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(ReadAll(dir.path() / "a.dat"), "a199");
  EXPECT_EQ(ReadAll(dir.path() / "b.dat"), "b198");
  // Two entries means that no temporary files are left beside the results.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(BackgroundFileWriter, AFailedWriteIsSaidByFlushAndTheNextCopyIsWritten) {
  ScopedTempDir dir;
  const auto file = dir.path() / "save.dat";
  BackgroundFileWriter writer;
  writer.Submit(file, "old");
  ASSERT_TRUE(writer.Flush());
  LogCapture capture;
  // The Flush above has left the writer idle, so the fault falls on "lost" and not on "old".
  engine::AtomicFile::FailNextWriteAt(engine::AtomicWriteStep::Rename);
  writer.Submit(file, "lost");
  EXPECT_FALSE(writer.Flush());
  EXPECT_EQ(capture.CountContaining("the previous file is kept"), 1u);
  EXPECT_EQ(ReadAll(file), "old");
  writer.Submit(file, "new");
  // True again: a failure already reported by one Flush isn't repeated by the next.
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(ReadAll(file), "new");
}

TEST(BackgroundFileWriter, DestroyingItWritesWhatWaits) {
  ScopedTempDir dir;
  {
    // The inner block ends the writer's life before the read, with no Flush, so the destructor has
    // to finish the pending write.
    BackgroundFileWriter writer;
    writer.Submit(dir.path() / "x.dat", "kept");
  }
  EXPECT_EQ(ReadAll(dir.path() / "x.dat"), "kept");
}

TEST(BackgroundFileWriter, FlushWithNothingHandedInReturnsAtOnce) {
  BackgroundFileWriter writer;
  EXPECT_TRUE(writer.Flush());
}

}  // namespace
