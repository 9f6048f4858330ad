// The editor without a window: its operations as flags, in process and through the binary, and
// a level made that way played by the board simulator.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "board/LevelData.h"
#include "board/LevelParseResult.h"
#include "tools/editor/Editor.h"
#include "tools/editor/EditorScript.h"
#include "engine/system/CommandLine.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "support/ScopedTempDir.h"
#include "support/UiClicks.h"

namespace testing_support {
namespace {

// One finished program run. An exitCode of -1 means there is no exit status to report: the pipe
// could not be opened, or the program did not exit normally, for example because a signal ended
// it.
struct Ran {
  int exitCode = -1;
  std::string printed;  // stdout alone: a tool's report
  std::string output;   // stdout, then stderr
};

// Single quotes make the shell take spaces, semicolons and dollar signs literally. The text itself
// must not contain a single quote, since that would end the quoting early.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// popen hands back stdout only, so stderr is redirected to a temporary file and read once the
// program has ended. This keeps a JSON report on stdout parseable even when the tool also logs.
Ran RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
  const ScopedTempDir errors;
  const std::filesystem::path errorFile = errors.path() / "stderr.txt";
  std::string command = Quoted(program.string());
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " 2>" + Quoted(errorFile.string());
  Ran ran;
  // The deleter closes the pipe on an early exit; unique_ptr does not call it for a null pointer,
  // so a failed popen is harmless here.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return ran;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) ran.printed.append(buffer, n);
  // release() gives up ownership so that the pipe is closed once only, here, where the status can
  // be kept. pclose also waits for the program to end, so the stderr file is complete before it is
  // read below.
  const int status = pclose(pipe.release());
  ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errorFile, std::ios::binary);
  ran.output = ran.printed + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return ran;
}

// Gives the path whether or not the program was built; callers check that it exists and skip their
// test if not.
std::filesystem::path Binary(const char* name) {
  return std::filesystem::path(GM_BINARY_DIR) / "bin" / name;
}

class EditorScriptTest : public EditorFixture {
 protected:
  // Parses the flags into a script and runs it on the fixture's editor; the refusal, if any.
  std::optional<std::string> RunScript(const std::vector<std::string>& args) {
    game::EditorScript script;
    engine::CommandLine cl("gildmere-editor", "test");
    script.AddFlags(cl);
    const auto parsed = cl.Parse(args);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed parse is
    // therefore recorded and Run is still called.
    EXPECT_EQ(parsed.outcome, engine::CommandLine::Outcome::Run) << parsed.message;
    return script.Run(*editor, [] { Step(); });
  }

  ScopedTempDir out;
};

// A 9 x 8 board with one area, colour weights and a target, and a row of 1 1 2 1 at the bottom
// (dragging the 2 to the right makes a match).
std::vector<std::string> MadeLevelFlags(const std::string& file) {
  // The order matters, because a press acts with the tool chosen before it. After --area the two
  // presses are opposite corners of the area, and after --element they paint pieces. Presses are
  // row,column: element 1 goes to columns 0, 1 and 3 of row 0, and element 2 to column 2.
  return {"--level",   "31",  "--width",         "9",
          "--height",  "8",   "--pages",         "1",
          "--size",    "9x8", "--area",          "1",
          "--press",   "7,0", "--press",         "0,8",
          "--move",    "20",  "--probabilities", "20,20,20,20,20",
          "--targets", "10",  "--element",       "1",
          "--press",   "0,0", "--press",         "0,1",
          "--press",   "0,3", "--element",       "2",
          "--press",   "0,2", "--save",          file};
}

TEST_F(EditorScriptTest, ALevelMadeInTheEditorLoadsAndPlaysInBoardsim) {
  const std::filesystem::path file = out.path() / "made.txt";
  ASSERT_EQ(RunScript(MadeLevelFlags(file.string())), std::nullopt);
  const game::LevelParseResult parsed = game::LevelData::Parse(ReadFile(file), "made");
  // Must stop the test on failure, because the lines below dereference the parsed level.
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.level->level, 31);
  const game::BoardData& board = parsed.level->boardData.at(0);
  // Pos holds the column first while --press takes the row first, so the press at 7,0 comes back
  // as {0, 7} and the one at 0,8 as {8, 0}.
  EXPECT_EQ(board.areaList.at(0).start, (game::Pos{0, 7}));
  EXPECT_EQ(board.areaList.at(0).end, (game::Pos{8, 0}));
  // The map is stored row by row from row 0, so its first four entries are columns 0 to 3 of the
  // bottom row.
  EXPECT_EQ((std::vector<int>(board.map.begin(), board.map.begin() + 4)),
            (std::vector<int>{1, 1, 2, 1}));

  const std::filesystem::path boardsim = Binary("boardsim");
  // Skips only the simulator half; the checks on the saved file have already run by now.
  if (!std::filesystem::exists(boardsim))
    GTEST_SKIP() << "boardsim is not built in " << GM_BINARY_DIR;
  const Ran built = RunProgram(boardsim, {file.string(), "--seed", "5"});
  ASSERT_EQ(built.exitCode, 0) << built.output;
  const nlohmann::json board0 = nlohmann::json::parse(built.printed)["boards"].at(0);
  EXPECT_EQ(board0["width"], 9);
  EXPECT_EQ(board0["height"], 8);
  // 9 columns times 8 rows. The size is asserted because the loop below indexes up to 71.
  ASSERT_EQ(board0["map"].size(), 72u);
  // The painted pieces stand where they were painted; every other cell got a weighted colour.
  EXPECT_EQ((std::vector<int>(board0["map"].begin(), board0["map"].begin() + 4)),
            (std::vector<int>{1, 1, 2, 1}));
  // --probabilities gave five weights, so a filled cell can hold codes 1 to 5.
  for (std::size_t i = 4; i < 72; ++i) {
    const int code = board0["map"][i];
    EXPECT_TRUE(code >= 1 && code <= 5) << "cell " << i << " holds " << code;
  }

  // Uses the same seed as the run above. The swap exchanges columns 2 and 3 of row 0, turning 1 1
  // 2 1 into 1 1 1 2.
  const Ran played = RunProgram(boardsim, {file.string(), "--seed", "5", "--swap", "0,2,0,3"});
  ASSERT_EQ(played.exitCode, 0) << played.output;
  const nlohmann::json report = nlohmann::json::parse(played.printed);
  EXPECT_EQ(report["settled"], true);
  EXPECT_EQ(report["move"], 20);
  // The swap lines up three pieces of colour 1 in row 0.
  EXPECT_EQ(report["movesUsed"], 1);
  // The target started at 10 and the match takes three, leaving 7. It is an upper bound because
  // pieces falling afterwards may match and collect more.
  EXPECT_LE(report["targetListByCollect"][0], 7);
}

// A refusal repeats the flag and its value as given, then the reason. Each call builds a new
// script but works on the same fixture editor.
TEST_F(EditorScriptTest, StepsAreRefusedWithTheFlagThatFailed) {
  EXPECT_EQ(RunScript({"--load", "999"}), "--load 999: refused (see the log)");
  // The load succeeds, so the refusal names the second step, not the first.
  EXPECT_EQ(RunScript({"--load", "1", "--press", "9,9"}),
            "--press 9,9: there is no cell at row 9, column 9 on the board shown");
  EXPECT_EQ(RunScript({"--page", "3"}), "--page 3: the level has no board 3");
  EXPECT_EQ(RunScript({"--ice", "3"}), "--ice 3: no choice 3");
  EXPECT_EQ(RunScript({"--creater", "2:150"}), "--creater 2:150: refused (see the log)");
  EXPECT_EQ(RunScript({"--targets", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"}),
            "--targets 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15: 15 numbers for 14 rows");

  // Values of the wrong shape are turned down earlier, by Parse, so this script is never run. The
  // flag=value form keeps each case in a single argument.
  game::EditorScript script;
  engine::CommandLine cl("gildmere-editor", "test");
  script.AddFlags(cl);
  for (const char* bad : {"--size=9by8", "--press=1", "--drag=1,2/3", "--creater=4", "--load=x"})
    EXPECT_EQ(cl.Parse({bad}).outcome, engine::CommandLine::Outcome::Error) << bad;
}

TEST_F(EditorScriptTest, ADragPaintsAPathAndThePageFlagSwitchesBoards) {
  // Drag points are row,column and separated by slashes, so this path runs along row 7 from column
  // 0 to column 2.
  ASSERT_EQ(RunScript({"--load", "14", "--page", "2", "--path", "12", "--drag", "7,0/7,1/7,2"}),
            std::nullopt);
  EXPECT_EQ(editor->shownPage(), 2);
  EXPECT_EQ(Cell(7, 1).pathText->text(), "12-1");
  // Pages count from 1 and boardData from 0, so page 2 is index 1. The new path is the last in the
  // list, with its points column first.
  EXPECT_EQ(editor->levelData.boardData[1].pathList.back().v,
            (std::vector<game::Pos>{{0, 7}, {1, 7}, {2, 7}}));
}

TEST_F(EditorScriptTest, TheEditorBinaryRoundTripsALevelWithoutAWindow) {
  const std::filesystem::path program = Binary("gildmere-editor");
  if (!std::filesystem::exists(program))
    GTEST_SKIP() << "gildmere-editor is not built in " << GM_BINARY_DIR;
  ASSERT_TRUE(Load(11));
  // The expected text comes from loading and saving the same level in process, so the binary is
  // held to the same bytes as the editor under test.
  const std::string expected = SaveText();
  ScopedTempDir data;
  const std::filesystem::path file = out.path() / "Level_11.txt";
  // --resources takes the parent of the levels folder, because resource names such as
  // Levels/Level_400 already include the folder.
  const Ran ran =
      RunProgram(program, {"--resources", levels().parent_path().string(), "--data-dir",
                           data.path().string(), "--load", "11", "--save", file.string()});
  ASSERT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_EQ(ReadFile(file), expected);

  const Ran refused = RunProgram(program, {"--resources", levels().parent_path().string(),
                                           "--data-dir", data.path().string(), "--load", "400"});
  EXPECT_EQ(refused.exitCode, 1);
  // Searches stdout and stderr together, so the test does not depend on which of them carries the
  // message.
  EXPECT_NE(refused.output.find("--load 400: refused"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("no level resource \"Levels/Level_400\""), std::string::npos)
      << refused.output;
}

TEST_F(EditorScriptTest, TheScreensButtonsReachTheEditor) {
  // The level number has to be in the field before Button Load is clicked.
  SetInput(editor->levelInput, "13");
  auto* load = engine::GameObject::Find("Button Load");
  ASSERT_NE(load, nullptr);
  ASSERT_TRUE(Click(*load->GetComponent<engine::Button>()));
  EXPECT_EQ(editor->levelData.boardData.size(), 1u);
  EXPECT_EQ(editor->board.size(), 14u);

  // The hard chooser's step button changes the level's difficulty at once.
  const int before = editor->levelData.hard;
  auto* hard = engine::GameObject::Find("HardDrop");
  ASSERT_NE(hard, nullptr);
  auto* step = engine::GameObject::Find("Step HardDrop");
  ASSERT_NE(step, nullptr);
  ASSERT_TRUE(Click(*step->GetComponent<engine::Button>()));
  // The step wraps round three difficulties: 0 goes to 1, and 2 goes back to 0.
  EXPECT_EQ(editor->levelData.hard, (before + 1) % 3);
  // The dropdown and the level data must agree after the step, not just one of them change.
  EXPECT_EQ(hard->GetComponent<engine::Dropdown>()->value(), editor->levelData.hard);

  auto* area = engine::GameObject::Find("Button Area");
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(Click(*area->GetComponent<engine::Button>()));
  EXPECT_EQ(editor->currType, game::Editor::kToolArea);
  EXPECT_EQ(editor->currElement, 1);
}

}  // namespace
}  // namespace testing_support
