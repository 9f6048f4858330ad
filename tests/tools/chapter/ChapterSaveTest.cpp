// Saving a chapter: the banner tells only after the file is written, a failed write leaves the
// old file whole, and a shipped chapter saved with no edit comes back byte for byte.
#include <filesystem>
#include <string>

#include "ChapterToolFixture.h"
#include "chapter/ChapterReader.h"
#include "engine/system/AtomicFile.h"
#include "support/WrittenAction.h"
#include "tools/chapter/ToolFiles.h"

namespace {

using testing_support::ChapterToolFixture;

class ChapterSave : public ChapterToolFixture {};

using testing_support::AsWritten;

TEST_F(ChapterSave, AGoodWriteSaysSaveSuccessAndHoldsTheEdit) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  StartTool();
  // The added action makes the chapter differ from the file, so a save that wrote nothing would
  // fail the size check below.
  Press("action.add-after");
  Press("chapter.save");
  EXPECT_EQ(banner(), "Save Success!");
  EXPECT_TRUE(log.Contains("save to " + (PlotFolder() / "Chapter1.xml").string()));
  pugi::xml_document doc;
  // The file is read back through the game's own reader, so the test checks what the game would
  // load and not only that some text was written.
  const pugi::xml_node root = game::ChapterReader::ParseDocument(doc, ReadFile("Chapter1.xml"), "Chapter1");
  const auto read = game::ChapterReader::ReadTaskList(root, game::ChapterReader::Dialect::Chapter);
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0].actions.size(), 2u);
  // The action in memory goes through AsWritten before the comparison, so the expected value is
  // its written form and not the raw one.
  for (std::size_t k = 0; k < 2; ++k) EXPECT_EQ(read[0].actions[k], AsWritten(tasks().taskList[0].actions[k])) << k;
}

TEST_F(ChapterSave, AFailedWriteSaysSoAndLeavesTheOldFileWhole) {
  WriteChapter(1, "<Task1><Action1 Time=\"1\"/></Task1>");
  const std::string before = ReadFile("Chapter1.xml");
  StartTool();
  Press("action.add-after");
  // The write is made to fail once at each of the three steps. The failure is set again before
  // each press, and after each one the file must still hold the text read before the edit.
  for (engine::AtomicWriteStep step : {engine::AtomicWriteStep::Create, engine::AtomicWriteStep::Write,
                                       engine::AtomicWriteStep::Rename}) {
    engine::AtomicFile::FailNextWriteAt(step);
    Press("chapter.save");
    EXPECT_EQ(banner(), "Save Failed!");
    EXPECT_EQ(ReadFile("Chapter1.xml"), before);
  }
  // Nothing was left beside it.
  int files = 0;
  // The count takes in every entry of the folder, so a leftover temporary file would make it more
  // than one.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(PlotFolder())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(ChapterSave, EveryShippedChapterSavesBackByteForByte) {
  const std::filesystem::path shipped = std::filesystem::path(GM_SOURCE_DIR) / "resources" / "Config" / "Plot";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    const std::string name = entry.path().filename().string();
    // rfind with start position 0 matches only at the beginning of the name, so this skips files
    // that do not start with "Chapter".
    if (name.rfind("Chapter", 0) != 0) continue;
    // The saves work on copies in the temporary folder, so the test never writes to the shipped
    // files.
    std::filesystem::copy_file(entry.path(), PlotFolder() / name);
    ++count;
  }
  // Without any chapter the loop below would not run and the test would pass having checked
  // nothing.
  ASSERT_GT(count, 0);
  StartTool();
  for (int position = 0; position < count; ++position) {
    Load(position, 0);
    // The name comes from the tool's list, because the directory iterator gives files in no fixed
    // order and the position refers to the list.
    const std::string name = chapters().chapterList[static_cast<std::size_t>(position)].fileName;
    const std::string before = ReadFile(name);
    Press("chapter.save");
    EXPECT_EQ(banner(), "Save Success!") << name;
    EXPECT_EQ(ReadFile(name), before) << name;
  }
}

}  // namespace
