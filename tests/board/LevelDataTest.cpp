// Reading and writing level files: the records, the key order and the one-line form.
#include "board/LevelData.h"

#include <gtest/gtest.h>

#include <string>

#include "board/LevelParseResult.h"
#include "LevelTestFiles.h"

namespace game {
namespace {

using testing_levels::FixturePath;
using testing_levels::ReadBytes;

// ASSERT macros need a function returning void, so a failed parse is recorded with EXPECT and a
// default-built level is handed back to let the test go on.
LevelData ParseOrFail(const std::string& text) {
  LevelParseResult result = LevelData::Parse(text, "test");
  EXPECT_TRUE(result.ok()) << result.error;
  return result.ok() ? *result.level : LevelData{};
}

TEST(LevelData, ReadsEveryRecordOfAFile) {
  const LevelData level = ParseOrFail(ReadBytes(FixturePath("valid_small.txt")));
  EXPECT_EQ(level.level, 1);
  EXPECT_EQ(level.move, 20);
  EXPECT_EQ(level.hard, 1);
  EXPECT_EQ(level.probabilityList, (std::vector<int>{20, 20, 20, 20, 0, 0, 0}));
  EXPECT_EQ(level.skillProbabilityList, (std::vector<int>{0, 8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(level.targetList[0], 5);
  // The list sizes are checked with ASSERT, because the lines after them index into the lists.
  ASSERT_EQ(level.boardData.size(), 1u);
  const BoardData& board = level.boardData[0];
  EXPECT_EQ(board.width, 3);
  EXPECT_EQ(board.height, 3);
  ASSERT_EQ(board.areaList.size(), 1u);
  EXPECT_EQ(board.areaList[0].index, 1);
  // y grows upward, so an area starts at its top left cell and ends at its bottom right one: (0,
  // 2) to (2, 0) is the whole 3 x 3 grid.
  EXPECT_EQ(board.areaList[0].start, (Pos{0, 2}));
  EXPECT_EQ(board.areaList[0].end, (Pos{2, 0}));
  ASSERT_EQ(board.pathList.size(), 3u);
  EXPECT_EQ(board.pathList[2].v, (std::vector<Pos>{{2, 2}, {2, 1}, {2, 0}}));
  // Two optional lists in opposite states: one key is absent from the file, the other present.
  EXPECT_FALSE(board.transporterPathList.has_value());
  ASSERT_TRUE(board.catPathList.has_value());
  EXPECT_EQ(board.catPathList->at(0).v.back(), (Pos{2, 0}));
  ASSERT_EQ(board.transList.size(), 1u);
  EXPECT_EQ(board.transList[0].v, (std::vector<Pos>{{1, 1}}));
  ASSERT_EQ(board.createrList.size(), 1u);
  EXPECT_EQ(board.createrList[0].index, 2);
  EXPECT_EQ(board.createrList[0].probability, 10);
  EXPECT_EQ(board.createrList[0].p, (Pos{1, 2}));
  // Entry col + row * width: row 1, col 1 is the bramble-grass-colour cell.
  EXPECT_EQ(board.CodeAt(1, 1), 10605);
  // CodeAt takes the row first. Row 0, col 2 is entry 2 + 0 * 3 = 2, the cell (x 2, y 0) where the
  // cat path ends.
  EXPECT_EQ(board.CodeAt(0, 2), 24);
}

TEST(LevelData, CollectCountsComeFromTheShownTargets) {
  std::string text = ReadBytes(FixturePath("valid_small.txt"));
  const std::string collect = "\"targetListByCollect\":[5,";
  // The stored 5 becomes 9, yet the level must still read 5, which proves that the key's own value
  // is ignored. If the fixture's text no longer matches, find returns npos and replace throws, so
  // the test cannot pass by accident.
  text.replace(text.find(collect), collect.size(), "\"targetListByCollect\":[9,");
  const LevelData level = ParseOrFail(text);
  EXPECT_EQ(level.targetListByCollect, level.targetList);
  EXPECT_EQ(level.targetListByCollect[0], 5);
}

TEST(LevelData, WritesOneLineInDeclarationOrderWithoutByteOrderMark) {
  const LevelData level = ParseOrFail(ReadBytes(FixturePath("valid_small.txt")));
  const std::string text = level.ToText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '{');  // no byte-order mark
  EXPECT_EQ(text.back(), '\n');
  // The first line break is also the last character, so the whole level is on one line.
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  const char* keys[] = {"\"level\"", "\"move\"", "\"hard\"", "\"probabilityList\"",
                        "\"skillProbabilityList\"", "\"targetList\"", "\"targetListByCollect\"",
                        "\"boardData\"", "\"width\"", "\"height\"", "\"areaList\"",
                        "\"pathList\"", "\"catPathList\"", "\"transList\"", "\"createrList\"",
                        "\"map\""};
  std::size_t at = 0;
  for (const char* key : keys) {
    // Each search starts at the previous hit, so a key written too early is not found. The quotes
    // belong to the searched text and keep "targetList" from matching inside
    // "targetListByCollect".
    const std::size_t found = text.find(key, at);
    // Fatal, since carrying npos into the next search would make every later key fail as well.
    ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
    at = found;
  }
  // An absent optional list is left out of the text altogether, not written as an empty one.
  EXPECT_EQ(text.find("transporterPathList"), std::string::npos);
}

TEST(LevelData, WriteThenReadKeepsTheRecords) {
  LevelData level = ParseOrFail(ReadBytes(FixturePath("valid_small.txt")));
  // This turns the fixture's state round, with the belt present and the cat path absent, so the
  // round trip is tried for both optional lists in the state the file does not have.
  level.boardData[0].transporterPathList = std::vector<Path>{{{{{0, 2}, {1, 2}, {1, 1}, {0, 1}}}}};
  level.boardData[0].catPathList.reset();
  const LevelData again = ParseOrFail(level.ToText());
  EXPECT_EQ(again, level);
  // Comparing the text as well shows that writing is stable: a second pass changes nothing.
  EXPECT_EQ(again.ToText(), level.ToText());
}

TEST(LevelData, AbsentListsReadAsEmptyAndOptionalPathListsStayAbsent) {
  // A 1 x 1 board whose area starts and ends on the same cell. Plain lists that are missing become
  // empty, while the two optional ones stay without a value, so the two cases can be told apart.
  const std::string text =
      R"({"move":5,"hard":0,"probabilityList":[1,1,1,0,0,0,0],)"
      R"("targetList":[1,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("boardData":[{"width":1,"height":1,"areaList":[{"start":{"x":0,"y":0},)"
      R"("end":{"x":0,"y":0}}],"map":[0]}]})";
  const LevelData level = ParseOrFail(text);
  EXPECT_TRUE(level.skillProbabilityList.empty());
  const BoardData& board = level.boardData[0];
  EXPECT_TRUE(board.pathList.empty());
  EXPECT_TRUE(board.transList.empty());
  EXPECT_TRUE(board.createrList.empty());
  EXPECT_FALSE(board.transporterPathList.has_value());
  EXPECT_FALSE(board.catPathList.has_value());
}

TEST(LevelData, ReadsQuotedDecimalNumbersAndSkipsAByteOrderMark) {
  std::string text = ReadBytes(FixturePath("valid_small.txt"));
  // The 9 is the length of the text "move":20 with its quotes. The number is put back as a quoted
  // string.
  text.replace(text.find("\"move\":20"), 9, "\"move\":\"21\"");
  // The three bytes are the UTF-8 byte-order mark, put in front of otherwise valid text.
  const LevelData level = ParseOrFail("\xEF\xBB\xBF" + text);
  EXPECT_EQ(level.move, 21);
}

TEST(LevelData, TheIgnoredLevelKeyMayHoldAnything) {
  std::string text = ReadBytes(FixturePath("valid_small.txt"));
  // A word in place of a number would be refused for move; for this key it just reads as 0.
  text.replace(text.find("\"level\":1"), 9, "\"level\":\"one\"");
  EXPECT_EQ(ParseOrFail(text).level, 0);
}

}  // namespace
}  // namespace game
