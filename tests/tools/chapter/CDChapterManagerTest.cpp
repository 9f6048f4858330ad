// The chapter list: the folder's chapter files by number, loading a listed one, making the next
// one, and refusing a number out of order.
#include "tools/chapter/CDChapterManager.h"

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ChapterToolFixture.h"

namespace {

using testing_support::ChapterToolFixture;

// Every test writes its chapter files before StartTool, because the tool reads the folder in its
// first frame.
class ChapterList : public ChapterToolFixture {
 protected:
  // Chapter k has k empty tasks, so the loaded one tells itself by its task count.
  void WriteThree() {
    for (int n = 1; n <= 3; ++n) {
      std::string body;
      for (int t = 1; t <= n; ++t) body += "<Task" + std::to_string(t) + "/>";
      WriteChapter(n, body);
    }
  }
};

TEST_F(ChapterList, AFieldBelowTheCountLoadsThatPositionCountedFromZero) {
  WriteThree();
  StartTool();
  for (int field : {0, 1, 2}) {
    // The field is a position while the files are numbered from one, so field 0 loads Chapter1
    // with its single task and field 2 loads Chapter3 with three. That is why the expected task
    // count is field + 1.
    Load(field, 0);
    EXPECT_EQ(chapters().GetCurrentChapter(), field);
    EXPECT_EQ(tasks().taskTotal, field + 1) << "field " << field;
    EXPECT_EQ(chapters()._chapterTextList.selected(), field);
  }
}

TEST_F(ChapterList, OneAboveTheCountMakesTheNextChapterFileAtTheEnd) {
  WriteThree();
  StartTool();
  // Three files are listed at positions 0 to 2. The field 4 is the count plus one, so it asks for
  // a new chapter, which lands at position 3 under the name Chapter4.
  Load(4, 0);
  ASSERT_EQ(chapters().chapterList.size(), 4u);
  EXPECT_EQ(chapters().chapterList[3].fileName, "Chapter4.xml");
  EXPECT_EQ(chapters()._chapterTextList.text(3), "Chapter4");
  EXPECT_EQ(chapters()._chapterTextList.selected(), 3);
  EXPECT_EQ(chapters().GetCurrentChapter(), 3);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(ReadFile("Chapter4.xml").c_str()));
  EXPECT_STREQ(doc.document_element().name(), "Chapter4");
  EXPECT_TRUE(tasks().taskList.empty());
}

TEST_F(ChapterList, TheCountItselfOrTwoAboveIsRefused) {
  WriteThree();
  StartTool();
  // With three files listed, 3 is neither a position (0 to 2) nor the number that makes a new
  // chapter (4), and 5 would leave a gap after Chapter3.
  for (int field : {3, 5}) {
    Load(field, 0);
    EXPECT_EQ(banner(), "Must create Chapter In Order!") << "field " << field;
    EXPECT_EQ(chapters().chapterList.size(), 3u);
  }
  EXPECT_FALSE(std::filesystem::exists(PlotFolder() / "Chapter5.xml"));
}

TEST_F(ChapterList, FilesAreListedByTheirNumberNotByName) {
  // Written from 10 down to 1, so neither the order of writing nor a sort by name, which puts
  // Chapter10 before Chapter2, gives the expected list.
  for (int n = 10; n >= 1; --n) WriteChapter(n, "<Task1/>");
  // Neither a meta file nor a file without "Chapter" in its name is a chapter.
  WriteFile("Chapter1.xml.meta", "x");
  WriteFile("PlotConfig.json", "{}");
  StartTool();
  std::vector<std::string> expected;
  for (int n = 1; n <= 10; ++n) expected.push_back("Chapter" + std::to_string(n));
  EXPECT_EQ(chapters()._chapterTextList.texts(), expected);
}

TEST_F(ChapterList, ChaptersInSubfoldersAreListedToo) {
  WriteChapter(1, "<Task1/>");
  std::filesystem::create_directories(PlotFolder() / "More");
  WriteFile("More/Chapter2.xml", "<?xml version=\"1.0\"?><Chapter2><Task1/></Chapter2>");
  // The result holds bare file names, so the subfolder More does not show in the entry for
  // Chapter2.xml.
  EXPECT_EQ(game::CDChapterManager::ListChapterFiles(PlotFolder().string() + "/"),
            (std::vector<std::string>{"Chapter1.xml", "Chapter2.xml"}));
}

TEST_F(ChapterList, AnEmptyFolderGivesAnEmptyListAndSaysSo) {
  StartTool();
  EXPECT_TRUE(chapters()._chapterTextList.empty());
  EXPECT_NE(banner().find("No chapter in"), std::string::npos) << banner();
  // Nothing to save into: refused, nothing written.
  Press("chapter.save");
  EXPECT_EQ(banner(), "Save Failed!");
  EXPECT_TRUE(std::filesystem::is_empty(PlotFolder()));
}

TEST_F(ChapterList, AFieldThatIsNoNumberChangesNothing) {
  WriteThree();
  StartTool();
  // Position 2 is loaded first, so a field wrongly read as zero would show up as a jump back to
  // the first chapter.
  Load(2, 0);
  Type("chapter.number", "two");
  Press("chapter.load");
  EXPECT_EQ(chapters().GetCurrentChapter(), 2);
  EXPECT_EQ(tasks().taskTotal, 3);
  EXPECT_TRUE(log.Contains("does not hold a whole number"));
}

TEST_F(ChapterList, PreviousAndNextStepThroughTheListAndStopAtItsEnds) {
  WriteThree();
  StartTool();
  // The tool starts on position 0, so this press already tries to step off the front of the list.
  Press("chapter.previous");
  EXPECT_EQ(chapters().GetCurrentChapter(), 0);
  Press("chapter.next");
  Press("chapter.next");
  // Two presses reach position 2, the last one. The third has to leave the chapter and its three
  // tasks as they are.
  Press("chapter.next");
  EXPECT_EQ(chapters().GetCurrentChapter(), 2);
  EXPECT_EQ(tasks().taskTotal, 3);
  EXPECT_EQ(tasks().currentTask, 0);
}

}  // namespace
