// Loading and saving levels through the editor: the shipped levels come back in the editor's
// form, numbers the file does not own are the editor's, and broken files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "EditorFixture.h"
#include "board/LevelData.h"
#include "board/LevelParseResult.h"
#include "tools/editor/Editor.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/Resources.h"
#include "engine/ui/InputField.h"

namespace testing_support {
namespace {

// Runs levels through the editor's load and save and compares the text that comes out. The main
// check loads every shipped level, saves it and expects the form CanonicalForm builds from the
// same text without the editor; loading that result and saving again must change nothing. Other
// tests use a small odd level whose values the save has to replace, broken files that must leave
// the shown level as it was, and the batch that saves many levels again. Files are written in the
// fixture's temp copy; the shipped folder is only read.
std::vector<int> ShippedNumbers() {
  std::vector<int> numbers;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels")) {
    const std::string name = entry.path().filename().string();
    // The prefix is six characters long, so "Level_12.txt" leaves "12.txt", and stoi stops at the
    // dot and gives 12.
    if (name.rfind("Level_", 0) == 0 && entry.path().extension() == ".txt")
      numbers.push_back(std::stoi(name.substr(6)));
  }
  // A directory is listed in no fixed order; sorting makes runs and their failures easy to
  // compare.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// What the editor's save must give for a shipped level: every list key written, areas numbered
// 1 .. n in order, the collect counts equal to the targets, the level number from the input.
std::string CanonicalForm(const std::string& shippedText, int level) {
  game::LevelParseResult parsed = game::LevelData::Parse(shippedText, "shipped");
  // The function returns a value, so ASSERT cannot be used here. It records the failure and
  // returns empty text, which the caller's comparison then rejects too.
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  if (!parsed.ok()) return {};
  game::LevelData data = *parsed.level;
  data.level = level;
  data.targetListByCollect = data.targetList;
  for (game::BoardData& board : data.boardData) {
    // An absent list and an empty one are different things in the data. Putting an empty list in
    // place gives the key the editor writes.
    if (!board.transporterPathList) board.transporterPathList.emplace();
    if (!board.catPathList) board.catPathList.emplace();
    for (std::size_t k = 0; k < board.areaList.size(); ++k)
      board.areaList[k].index = static_cast<int>(k) + 1;
  }
  return data.ToText();
}

class EditorLevelFile : public EditorFixture {};

// The shipped text is read before anything is written, because the second half of the loop
// overwrites the same file in the temp copy.
TEST_F(EditorLevelFile, LoadThenSaveOfEveryShippedLevelGivesTheCanonicalForm) {
  const std::vector<int> numbers = ShippedNumbers();
  ASSERT_FALSE(numbers.empty());
  for (int n : numbers) {
    SCOPED_TRACE("Level_" + std::to_string(n));
    const std::string shipped = ReadFile(levels() / ("Level_" + std::to_string(n) + ".txt"));
    ASSERT_TRUE(Load(n));
    const std::string saved = SaveText();
    EXPECT_EQ(saved, CanonicalForm(shipped, n));
    // The game's own reader takes the editor's form.
    EXPECT_TRUE(game::LevelData::Parse(saved, "saved").ok());

    // And the form is a fixed point: loading the saved file and saving again changes nothing.
    WriteLevel(n, saved);
    ASSERT_TRUE(Load(n));
    EXPECT_EQ(SaveText(), saved);
  }
}

// The level loaded is 2 but the input says 42 when saving, so the file name and the number inside
// must both come from the input.
TEST_F(EditorLevelFile, TheSaveButtonWritesWhereTheGameReadsTheLevel) {
  ASSERT_TRUE(Load(2));
  SetInput(editor->levelInput, "42");
  ASSERT_TRUE(editor->BtnSaveClicked());
  const std::filesystem::path file = levels() / "Level_42.txt";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(game::Editor::LevelFilePath(42), file);
  const std::string text = ReadFile(file);
  EXPECT_EQ(text.back(), '\n');
  // The first line break found is also the last character, so there can be no other.
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line and a line break";
  EXPECT_EQ(nlohmann::json::parse(text)["level"], 42);
  // The game finds it by the resource path it always uses.
  EXPECT_TRUE(engine::Resources::Exists("Levels/Level_42"));
}

// Valid, but unlike a saved file in many ways: the move count is a string, the area numbers are 5
// and 9, the collect counts differ from the targets, the skill list is empty and three of the
// board's lists are missing. Its level number, 77, matches none of the files it is written to.
constexpr const char* kOddLevel = R"({"level":77,"move":"18","hard":1,
  "probabilityList":[10,10,10,10,0,0,0],"skillProbabilityList":[],
  "targetList":[5,0,0,0,0,0,0,0,0,0,0,0,0,0],"targetListByCollect":[9,9,9,9,9,9,9,9,9,9,9,9,9,9],
  "boardData":[{"width":2,"height":2,
    "areaList":[{"index":5,"start":{"x":0,"y":1},"end":{"x":1,"y":1}},
                {"index":9,"start":{"x":0,"y":0},"end":{"x":1,"y":0}}],
    "pathList":[{"v":[{"x":0,"y":1},{"x":0,"y":0}]},{"v":[{"x":1,"y":1},{"x":1,"y":0}]}],
    "createrList":[],"map":[1,2,3,4]}]})";

// Traces the odd level through one load and save: level 77 becomes 12 from the input, move "18"
// becomes the number 18, and areas 5 and 9 become 1 and 2 in the order they stand.
TEST_F(EditorLevelFile, SaveRenumbersAreasTakesTheLevelFromItsInputAndFillsAbsentLists) {
  WriteLevel(3, kOddLevel);
  ASSERT_TRUE(Load(3));
  SetInput(editor->levelInput, "12");
  const nlohmann::json saved = nlohmann::json::parse(SaveText());
  EXPECT_EQ(saved["level"], 12);
  EXPECT_EQ(saved["move"], 18);
  EXPECT_EQ(saved["targetListByCollect"], saved["targetList"]);
  const auto& board = saved["boardData"][0];
  ASSERT_EQ(board["areaList"].size(), 2u);
  EXPECT_EQ(board["areaList"][0]["index"], 1);
  EXPECT_EQ(board["areaList"][1]["index"], 2);
  EXPECT_EQ(board["areaList"][1]["start"], nlohmann::json::parse(R"({"x":0,"y":0})"));
  for (const char* key : {"transporterPathList", "catPathList", "transList", "createrList"}) {
    ASSERT_TRUE(board.contains(key)) << key;
    EXPECT_TRUE(board[key].is_array() && board[key].empty()) << key;
  }
}

// The inputs outlive the level shown in them, so loading a level with a shorter list has to set
// the remaining rows to zero.
TEST_F(EditorLevelFile, RowsALevelDoesNotReachAreZeroNotThePreviousLevels) {
  // Level 16 charges a skill; the odd level has no skill list at all.
  ASSERT_TRUE(Load(16));
  // Makes sure level 16 really has a skill value to leave behind; without one, the final check
  // would prove nothing.
  ASSERT_NE(nlohmann::json::parse(SaveText())["skillProbabilityList"],
            nlohmann::json::array({0, 0, 0, 0, 0, 0, 0}));
  WriteLevel(3, kOddLevel);
  ASSERT_TRUE(Load(3));
  EXPECT_EQ(nlohmann::json::parse(SaveText())["skillProbabilityList"],
            nlohmann::json::array({0, 0, 0, 0, 0, 0, 0}));
}

// A file the editor must refuse, with a part of the log line that has to give the reason.
struct BrokenLevel {
  const char* name;
  const char* text;
  const char* logged;
};

class EditorBrokenLevel : public EditorFixture,
                          public ::testing::WithParamInterface<BrokenLevel> {};

// Level 1 is shown first so that there is something to lose. Its data is copied and its saved text
// kept, and both must be the same after the refused load.
TEST_P(EditorBrokenLevel, IsRefusedWithALogLineAndTheShownLevelStays) {
  ASSERT_TRUE(Load(1));
  const std::string savedBefore = SaveText();
  const game::LevelData before = editor->levelData;
  WriteLevel(5, GetParam().text);
  log.Clear();
  EXPECT_FALSE(Load(5));
  EXPECT_TRUE(log.Contains(GetParam().logged)) << "log lacks: " << GetParam().logged;
  EXPECT_TRUE(editor->levelData == before);
  EXPECT_EQ(editor->shownPage(), 1);
  // The refused load left 5 in the level input, and a save takes its number from there, so it goes
  // back to 1 before the texts are compared.
  SetInput(editor->levelInput, "1");
  EXPECT_EQ(SaveText(), savedBefore);
}

// Each text breaks one rule. A 2 x 2 board needs 4 map entries and gets 3. The huge board would
// have 10000000000 cells, more than a 32-bit int can count, and is turned away by the length of
// its sides. On a 1 x 1 board only x 0, y 0 exists, so both y 3 and x -1 are off the grid.
INSTANTIATE_TEST_SUITE_P(
    Files, EditorBrokenLevel,
    ::testing::Values(
        BrokenLevel{"NotJson", "{\"move\":", "not valid JSON"},
        BrokenLevel{"MissingMove", R"({"hard":0,"boardData":[{"width":1,"height":1,"map":[1]}]})",
                    "move"},
        BrokenLevel{"NoBoard", R"({"move":5,"hard":0,"boardData":[]})", "it has no board"},
        BrokenLevel{"MapTooShort",
                    R"({"move":5,"hard":0,"boardData":[{"width":2,"height":2,"map":[1,2,3]}]})",
                    "3 map entries"},
        BrokenLevel{
            "HugeBoard",
            R"({"move":5,"hard":0,"boardData":[{"width":100000,"height":100000,"map":[]}]})",
            "each side must be 1 to"},
        BrokenLevel{
            "PathOffTheGrid",
            R"({"move":5,"hard":0,"boardData":[{"width":1,"height":1,"map":[1],)"
            R"("pathList":[{"v":[{"x":0,"y":3}]}]}]})",
            "a flow path reaches (x 0, y 3)"},
        BrokenLevel{
            "SpawnerOffTheGrid",
            R"({"move":5,"hard":0,"boardData":[{"width":1,"height":1,"map":[1],)"
            R"("createrList":[{"index":1,"probability":5,"p":{"x":-1,"y":0}}]}]})",
            "a spawner reaches"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number without a file and an input that is no number are refused with different log lines. The
// second case presses the button directly, because Load() would overwrite the input with a number.
TEST_F(EditorLevelFile, AMissingLevelIsRefused) {
  ASSERT_TRUE(Load(1));
  log.Clear();
  EXPECT_FALSE(Load(999));
  EXPECT_TRUE(log.Contains("no level resource \"Levels/Level_999\""));
  SetInput(editor->levelInput, "seven");
  EXPECT_FALSE(editor->BtnLoadClicked());
  EXPECT_TRUE(log.Contains("the level input holds \"seven\""));
  EXPECT_EQ(editor->levelData.boardData.size(), 1u);
}

// The move count 31 is readable and differs from the bad row, so it would show up in levelData if
// the save took over some inputs before finding the fault in another. The log counts rows from 1,
// so index 3 is row 4.
TEST_F(EditorLevelFile, AnUnreadableNumberRefusesTheSaveAndChangesNothing) {
  ASSERT_TRUE(Load(1));
  const game::LevelData before = editor->levelData;
  ASSERT_EQ(editor->probabilityInputList.size(), 7u);
  SetInput(editor->probabilityInputList[3], "12a");
  SetInput(editor->moveInput, "31");
  log.Clear();
  EXPECT_EQ(SaveText(), "");
  EXPECT_TRUE(log.Contains("probability row 4 input holds \"12a\""));
  EXPECT_TRUE(editor->levelData == before);
}

// The move count is changed first, so a write that got through could be told from the old text.
// The failure is set for the next write alone and must come right before the save.
TEST_F(EditorLevelFile, AFailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(Load(1));
  const std::filesystem::path file = levels() / "Level_1.txt";
  const std::string old = ReadFile(file);
  SetInput(editor->moveInput, "3");
  engine::AtomicFile::FailNextWriteAt(engine::AtomicWriteStep::Write);
  log.Clear();
  EXPECT_FALSE(editor->BtnSaveClicked());
  EXPECT_TRUE(log.Contains("level 1 was not written"));
  EXPECT_EQ(ReadFile(file), old);
}

// The folder is emptied and given four levels. The batch must save 1 and 3 again, leave 0 and 161
// byte for byte as they were, and make no files for the numbers in between.
TEST_F(EditorLevelFile, TheBatchReSavesTheLevelsThereAreAndWritesNoOthers) {
  for (const auto& entry : std::filesystem::directory_iterator(levels()))
    std::filesystem::remove(entry.path());
  WriteLevel(1, ReadFile(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_1.txt"));
  WriteLevel(3, kOddLevel);
  WriteLevel(161, kOddLevel);
  WriteLevel(0, kOddLevel);
  // Sets a known mode before the batch runs, so the check at the end does not depend on the
  // defaults of the machine.
  std::filesystem::permissions(levels() / "Level_3.txt", std::filesystem::perms(0644));
  editor->AddLevel();
  // The batch works across steps, so the test runs the engine until it reports the end, with 60 *
  // 60 = 3600 as the limit.
  ASSERT_TRUE(StepUntil([&] { return !editor->IsBatchRunning(); }, 60 * 60));

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(levels()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The names are sorted as text, so "Level_161.txt" comes before "Level_3.txt".
  EXPECT_EQ(names, (std::vector<std::string>{"Level_0.txt", "Level_1.txt", "Level_161.txt",
                                             "Level_3.txt"}));
  EXPECT_EQ(
      ReadFile(levels() / "Level_1.txt"),
      CanonicalForm(ReadFile(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_1.txt"),
                    1));
  // The odd level says 77 inside, so a 3 here shows that the batch took the number from the file
  // it was saving.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(levels() / "Level_3.txt"))["level"], 3);
  // Re-saved level files stay readable to others, as they were.
  EXPECT_EQ(std::filesystem::status(levels() / "Level_3.txt").permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0644));
  EXPECT_EQ(ReadFile(levels() / "Level_161.txt"), kOddLevel);
  EXPECT_EQ(ReadFile(levels() / "Level_0.txt"), kOddLevel);
}

}  // namespace
}  // namespace testing_support
