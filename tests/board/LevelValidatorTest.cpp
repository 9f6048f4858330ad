// Broken level files are refused with the file and the fault named, before any board is built.
#include "board/LevelValidator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelTestFiles.h"
#include "board/LevelData.h"
#include "board/LevelParseResult.h"

namespace game {
namespace {

using testing_levels::FixturePath;
using testing_levels::ReadBytes;

struct MalformedCase {
  // Used twice, as the fixture to read and as the source name that Parse quotes in its message.
  const char* file;
  // The text after the file name, compared in full, so a change of wording in the validator has to
  // be made here too.
  const char* fault;
};

class MalformedLevelFile : public ::testing::TestWithParam<MalformedCase> {};

// Each case runs as a test of its own. The full message is compared, which also shows that just
// one fault is reported and that it names the exact entry.
TEST_P(MalformedLevelFile, IsRefusedWithItsFault) {
  const MalformedCase& c = GetParam();
  const LevelParseResult result = LevelData::Parse(ReadBytes(FixturePath(c.file)), c.file);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error, std::string("Level file \"") + c.file + "\": " + c.fault);
}

// The positions in the messages follow the grid: entry 8 of a 3 x 3 map is row 2, col 2, and entry
// 6 is row 2, col 0. A code is split into layers before it is judged, so 705 is taken as 700 for
// the bottom layer plus 5, and only the 700 is named as unknown.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, MalformedLevelFile,
    ::testing::Values(
        MalformedCase{"short_map.txt",
                      "boardData[0].map has 8 entries, expected 9 for the 3 x 3 grid"},
        MalformedCase{"position_outside.txt",
                      "boardData[0].pathList[1].v[2] (x 3, y 0) is outside the 3 x 3 grid"},
        MalformedCase{"empty_path.txt", "boardData[0].pathList[0] is an empty path"},
        MalformedCase{"vase_past_edge.txt",
                      "boardData[0].map[8] (row 2, col 2): vase Collect_2_4 reaches past the "
                      "edge of the 3 x 3 grid"},
        MalformedCase{"wrong_list_length.txt", "targetList has 13 entries, expected 14"},
        MalformedCase{"not_json.txt", "not valid JSON (byte 29)"},
        MalformedCase{"empty.txt", "not valid JSON (byte 1)"},
        MalformedCase{"number_out_of_range.txt", "not valid JSON (a number out of range)"},
        MalformedCase{"not_an_object.txt", "the top level is not a JSON object"},
        MalformedCase{"no_area.txt",
                      "boardData[0].areaList is empty: a board needs at least one area"},
        MalformedCase{"zero_width.txt",
                      "boardData[0]: width 0 and height 3 must each be 1 to 64"},
        MalformedCase{"too_tall.txt",
                      "boardData[0]: width 3 and height 100000 must each be 1 to 64"},
        MalformedCase{"unknown_layer.txt",
                      "boardData[0].map[6] (row 2, col 0): code 705 has the unknown bottom "
                      "layer value 700"},
        MalformedCase{"missing_move.txt", "move is missing"},
        MalformedCase{"non_integer.txt", "move is not a 32-bit integer"},
        MalformedCase{"cat_path_hole.txt",
                      "boardData[0].catPathList[0] ends at (x 0, y 0), a cell without a piece"},
        MalformedCase{"spawner_kind.txt",
                      "boardData[0].createrList[0].index 14 is no spawner kind (1 to 13)"},
        MalformedCase{"area_outside.txt",
                      "boardData[0].areaList[0].end (x 5, y 0) is outside the 3 x 3 grid"},
        MalformedCase{"no_board.txt", "boardData is empty: a level needs a board"},
        MalformedCase{"map_not_list.txt", "boardData[0].map is not a list"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
      // Test names may hold only letters, digits and underscores, so the name is cut at the first
      // dot and dashes are replaced: short_map.txt gives short_map. Names must also be unique in
      // the suite, so two cases cannot share a file.
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

// Returns a new record on each call, so a test can change its copy without touching the others.
// The fixture has to parse, since the level is dereferenced at the end.
LevelData ValidSmall() {
  LevelParseResult result = LevelData::Parse(ReadBytes(FixturePath("valid_small.txt")), "valid");
  EXPECT_TRUE(result.ok()) << result.error;
  return *result.level;
}

// An empty string from Check means that no fault was found.
TEST(LevelValidator, AcceptsTheValidFixture) { EXPECT_EQ(LevelValidator::Check(ValidSmall()), ""); }

// Faults the fixtures do not cover, made on the record itself.
TEST(LevelValidator, RefusesFaultsOfTheRecord) {
  // Every row makes one fault in the valid 3 x 3 level. Map entries count row by row from the
  // bottom: map[7] is row 2, col 1, and map[2] is row 0, col 2, the end of the cat path. Swapping
  // the ends of the area turns (0, 2) to (2, 0) into (2, 0) to (0, 2), which covers nothing. The
  // vase at map[1] stands in row 0 and has no row below it to reach into.
  const struct {
    const char* name;
    // A plain function pointer: the lambdas convert to it only because they capture nothing, so a
    // row cannot depend on outside values.
    void (*breakIt)(LevelData&);
    // The whole text Check returns. It has no "Level file" prefix, which appears only in the
    // errors that come from Parse.
    const char* fault;
  } cases[] = {
      {"no moves", [](LevelData& l) { l.move = 0; }, "move 0 must be at least 1"},
      {"difficulty", [](LevelData& l) { l.hard = 3; }, "hard 3 is no difficulty (0, 1 or 2)"},
      {"colour weights", [](LevelData& l) { l.probabilityList.assign(7, 0); },
       "probabilityList gives no colour a weight"},
      {"negative weight", [](LevelData& l) { l.probabilityList[3] = -1; },
       "probabilityList[3] is negative (-1)"},
      {"skill list", [](LevelData& l) { l.skillProbabilityList.resize(3); },
       "skillProbabilityList has 3 entries, expected 7"},
      {"negative target", [](LevelData& l) { l.targetList[13] = -2; },
       "targetList[13] is negative (-2)"},
      {"inverted area",
       [](LevelData& l) { std::swap(l.boardData[0].areaList[0].start, l.boardData[0].areaList[0].end); },
       "boardData[0].areaList[0] covers no cell: start (x 2, y 0) must be left of and above end "
       "(x 0, y 2)"},
      {"empty belt", [](LevelData& l) { l.boardData[0].transporterPathList = std::vector<Path>(1); },
       "boardData[0].transporterPathList[0] is an empty path"},
      {"belt outside",
       [](LevelData& l) { l.boardData[0].transporterPathList = std::vector<Path>{{{{{0, -1}}}}}; },
       "boardData[0].transporterPathList[0].v[0] (x 0, y -1) is outside the 3 x 3 grid"},
      {"trans outside", [](LevelData& l) { l.boardData[0].transList[0].v.push_back({7, 7}); },
       "boardData[0].transList[0].v[1] (x 7, y 7) is outside the 3 x 3 grid"},
      {"spawner outside", [](LevelData& l) { l.boardData[0].createrList[0].p = {1, 3}; },
       "boardData[0].createrList[0].p (x 1, y 3) is outside the 3 x 3 grid"},
      {"spawner chance", [](LevelData& l) { l.boardData[0].createrList[0].probability = 101; },
       "boardData[0].createrList[0].probability 101 is not a percentage"},
      {"cat path tail without piece", [](LevelData& l) { l.boardData[0].map[2] = 699; },
       "boardData[0].catPathList[0] ends at (x 2, y 0), a cell without a piece"},
      {"door layer", [](LevelData& l) { l.boardData[0].map[7] = 50000000; },
       "boardData[0].map[7] (row 2, col 1): code 50000000 has the unknown door layer value "
       "50000000"},
      {"middle layer", [](LevelData& l) { l.boardData[0].map[7] = 15; },
       "boardData[0].map[7] (row 2, col 1): code 15 has the unknown middle layer value 15"},
      {"top layer", [](LevelData& l) { l.boardData[0].map[7] = 14000; },
       "boardData[0].map[7] (row 2, col 1): code 14000 has the unknown top layer value 14000"},
      {"vase layer", [](LevelData& l) { l.boardData[0].map[7] = 1600000; },
       "boardData[0].map[7] (row 2, col 1): code 1600000 has the unknown vase layer value "
       "1600000"},
      {"vase below the bottom row", [](LevelData& l) { l.boardData[0].map[1] = 1000000; },
       "boardData[0].map[1] (row 0, col 1): vase Collect_1_2 reaches past the edge of the 3 x 3 "
       "grid"},
  };
  for (const auto& c : cases) {
    // A new level for each row keeps the faults apart; on a shared one an earlier fault would
    // still be there and could be reported in place of the new one.
    LevelData level = ValidSmall();
    c.breakIt(level);
    EXPECT_EQ(LevelValidator::Check(level), c.fault) << c.name;
  }
}

TEST(LevelValidator, AcceptsNegativeCodesAndAnEmptySkillList) {
  LevelData level = ValidSmall();
  // Negative codes are accepted as they are and not refused for unknown layer values. Entries 6 to
  // 8 are the top row, so the cat path's end at entry 2 keeps its piece.
  level.boardData[0].map[7] = -1;
  level.boardData[0].map[6] = -2;
  level.boardData[0].map[8] = -7;
  // The skill list may be empty or have its full 7 entries; a length between, such as 3, is
  // refused in the test above.
  level.skillProbabilityList.clear();
  EXPECT_EQ(LevelValidator::Check(level), "");
}

// A flood of boards or cells is refused before any of it is read (a level with thousands of
// boards took seconds to load).
TEST(LevelValidator, BoardAndCellCountsAreCappedAsTheEditorCapsThem) {
  // Built as JSON text and sent through Parse, because the caps have to act while the file is
  // being read, before a record exists.
  nlohmann::ordered_json level = ValidSmall().ToJson();
  // A copy, not a reference: the next line replaces the list that this board comes from.
  const nlohmann::ordered_json board = level["boardData"][0];
  level["boardData"] = nlohmann::ordered_json::array();
  // Fills the list exactly to the limit, which must still load. One board more makes 101 and is
  // refused, so both sides of the limit are tried.
  for (int i = 0; i < LevelValidator::kMaxBoards; ++i) level["boardData"].push_back(board);
  EXPECT_TRUE(LevelData::Parse(level.dump(), "many").ok());
  level["boardData"].push_back(board);
  const LevelParseResult tooMany = LevelData::Parse(level.dump(), "many");
  // Fatal, so the message is compared only when the level was really refused.
  ASSERT_FALSE(tooMany.ok());
  EXPECT_EQ(tooMany.error, "Level file \"many\": boardData has 101 entries, at most 100 are allowed");

  nlohmann::ordered_json wide = ValidSmall().ToJson();
  // 64 * 64 + 1 = 4097 entries, one more than the largest grid can hold. Width and height still
  // say 3 x 3, so getting the cap message and not "expected 9" shows that the cap is tested first.
  wide["boardData"][0]["map"] = std::vector<int>(64 * 64 + 1, 1);
  const LevelParseResult tooManyCells = LevelData::Parse(wide.dump(), "wide");
  ASSERT_FALSE(tooManyCells.ok());
  EXPECT_EQ(tooManyCells.error,
            "Level file \"wide\": boardData[0].map has 4097 entries, at most 4096 are allowed");
}

}  // namespace
}  // namespace game
