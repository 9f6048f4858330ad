// The board simulator behind boardsim: swaps on the command line, the settle rule, the report
// of the boards as they stand, and the binary itself.
#include "tools/boardsim/BoardSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/CellCode.h"
#include "board/Element.h"
#include "board/LevelData.h"
#include "board/LevelParseResult.h"
#include "core/app/ActionUpdate.h"
#include "core/events/LogicMessageEvent.h"
#include "core/events/MessageDispatcherType.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/RemoveCheckInfo.h"
#include "rules/SkillManager.h"
#include "support/BoardFixture.h"
#include "support/BusRecorder.h"
#include "support/ScopedTempDir.h"

namespace game {
namespace {

using testing_support::TestBoard;
using testing_support::TestLevel;

// Checks the simulator in two ways: in this process, through BoardSimulator itself, and from
// outside, by running the built boardsim binary in a shell and reading what it prints. In both,
// level text and a seed go into a build, frames run until the board is quiet, swaps are played one
// at a time, and a JSON report comes out. A swap is found and played only after Settle, because
// the hint and its row and column are read from the live board. Swaps found in this process are
// also turned into command-line flags, so one list can be replayed by the binary with the same
// seed. The constant below is the file code that leaves a cell's piece to a refill.
constexpr int N = 99;

// A file that can't be opened gives an empty string, not an error, so a wrong number shows up
// later as a level that fails to parse. Binary mode keeps the bytes as they are on disk.
std::string ShippedText(int n) {
  std::ifstream in(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels" / ("Level_" + std::to_string(n) + ".txt"),
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int> ShippedNumbers() {
  std::vector<int> numbers;
  // Counts up from 1 and stops at the first number without a file, so a gap in the numbering would
  // drop the levels after it from the tests that loop over this list.
  for (int n = 1; std::filesystem::exists(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels" /
                                          ("Level_" + std::to_string(n) + ".txt"));
       ++n) {
    numbers.push_back(n);
  }
  return numbers;
}

// The range matters to callers: a plain code minus one is used as an index into the colour
// weights.
bool IsPlain(int code) { return code >= 1 && code <= 7; }

// Compares a printed board with its file where the file fixes a cell: holes, ports, every layer
// but the piece, and the piece unless the file leaves it to chance (0) or to a refill (99).
void ExpectFixedCodesKept(const BoardData& file, const nlohmann::json& printed, const std::vector<int>& weights,
                          const std::string& where) {
  // An ASSERT in here leaves only this helper; the calling test carries on and is merely marked as
  // failed. The size check has to come before the loop, which uses one index for both maps.
  ASSERT_EQ(printed["width"], file.width) << where;
  ASSERT_EQ(printed["height"], file.height) << where;
  const std::vector<int> map = printed["map"].get<std::vector<int>>();
  ASSERT_EQ(map.size(), file.map.size()) << where;
  std::vector<bool> catEnd(file.map.size(), false);
  if (file.catPathList) {
    for (const Path& path : *file.catPathList) {
      // A path point becomes a map index as x + y * width: on a board 3 wide, the point (1, 2) is
      // cell 1 + 2 * 3 = 7. Only the two ends of a path are marked, not the cells between them.
      catEnd[static_cast<std::size_t>(path.v.front().x + path.v.front().y * file.width)] = true;
      catEnd[static_cast<std::size_t>(path.v.back().x + path.v.back().y * file.width)] = true;
    }
  }
  for (std::size_t i = 0; i < map.size(); ++i) {
    const int v = file.map[i];
    const std::string at = where + " cell " + std::to_string(i) + " file " + std::to_string(v);
    // A negative value describes the whole cell and has no layers, so it must come back unchanged
    // and must not reach Decode.
    if (v < 0) {
      EXPECT_EQ(map[i], v) << at;
      continue;
    }
    ASSERT_GE(map[i], 0) << at;
    const CellLayers want = CellCode::Decode(v);
    const CellLayers got = CellCode::Decode(map[i]);
    EXPECT_EQ(got.last, want.last) << at;
    EXPECT_EQ(got.top, want.top) << at;
    EXPECT_EQ(got.bottom, want.bottom) << at;
    // This case comes first because at a path's ends the board shows 24 or 25 whatever piece the
    // file has there; the file's own piece is not compared.
    if (catEnd[i]) {
      EXPECT_TRUE(got.middle == 24 || got.middle == 25) << at;
    } else if (want.middle == 0) {
      // Has to be an ASSERT, since the next line indexes with this value. A piece left to chance
      // must be a colour the level can draw: colour 3, for example, needs weights[2] above 0.
      ASSERT_TRUE(IsPlain(got.middle)) << at;
      EXPECT_GT(weights[static_cast<std::size_t>(got.middle - 1)], 0) << at;
    } else if (want.middle != N) {
      EXPECT_EQ(got.middle, want.middle) << at;
    }
  }
}

// One text and the swap it should give; nullopt marks a text that must be refused.
struct SwapText {
  const char* text;
  std::optional<std::array<int, 4>> swap;
};

class SwapParsing : public ::testing::TestWithParam<SwapText> {};

TEST_P(SwapParsing, ReadsFourWholeNumbers) {
  const auto swap = BoardSimulator::ParseSwap(GetParam().text);
  // Both sides must agree on whether there is a swap before either is dereferenced. After this
  // line, an empty swap means a text that was rightly refused.
  ASSERT_EQ(swap.has_value(), GetParam().swap.has_value());
  if (!swap) return;
  const std::array<int, 4> got = {swap->row1, swap->col1, swap->row2, swap->col2};
  EXPECT_EQ(got, *GetParam().swap);
}

// Parsing judges the form only: "-1,0,0,0" is read as a swap here and is turned down later by
// CheckSwap. Spaces at either end, an empty field, a fraction and a number too large for an int
// are all refused.
const SwapText kSwapTexts[] = {
    {"1,2,1,3", std::array<int, 4>{1, 2, 1, 3}},
    {"0,0,1,0", std::array<int, 4>{0, 0, 1, 0}},
    {"-1,0,0,0", std::array<int, 4>{-1, 0, 0, 0}},
    {"", std::nullopt},
    {"1,2,3", std::nullopt},
    {"1,2,3,4,5", std::nullopt},
    {"1,,3,4", std::nullopt},
    {"a,2,3,4", std::nullopt},
    {" 1,2,3,4", std::nullopt},
    {"1,2,3,4 ", std::nullopt},
    {"1.5,2,3,4", std::nullopt},
    {"99999999999,0,0,0", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Texts, SwapParsing, ::testing::ValuesIn(kSwapTexts));

class BoardSimulatorTest : public testing_support::BoardFixture {};

TEST_F(BoardSimulatorTest, SwapsMustNameTwoNeighbouringCellsOfTheCurrentBoard) {
  TestBoard b;
  // Three rows of four cells, so rows 0 to 2 and columns 0 to 3 exist. The cases below depend on
  // these sizes: {2, 3, 3, 3} steps off the rows and {0, 3, 0, 4} off the columns.
  b.rowsTopFirst.assign(3, std::vector<int>(4, 0));
  Build(b);
  const struct {
    BoardSimulator::Swap swap;
    bool ok;
  } cases[] = {
      {{0, 0, 0, 1}, true},  {{2, 3, 1, 3}, true},   {{1, 1, 1, 0}, true},  {{0, 0, 1, 1}, false},
      {{0, 0, 0, 0}, false}, {{0, 0, 0, 2}, false},  {{2, 3, 3, 3}, false}, {{0, 3, 0, 4}, false},
      {{-1, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    // CheckSwap returns the reason for a refusal and nothing when the swap is allowed, hence the
    // negation in the comparison.
    const auto refused = sim.CheckSwap(c.swap);
    EXPECT_EQ(!refused.has_value(), c.ok) << c.swap.row1 << "," << c.swap.col1 << "," << c.swap.row2 << ","
                                         << c.swap.col2 << ": " << refused.value_or("");
  }
}

TEST_F(BoardSimulatorTest, ARefusedLevelOrBoardIndexIsGivenAReason) {
  EXPECT_TRUE(sim.Build("{not json", "broken.txt", 0, 0).has_value());
  TestBoard small;
  small.rowsTopFirst = {{1, 2}};
  const std::string text = TestLevel({small}).ToText();
  // The level has a single board, index 0, so index 1 is just past the end. The reason must name
  // the index that was asked for.
  const auto refused = sim.Build(text, "small.txt", 0, 1);
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("board 1"), std::string::npos) << *refused;
  // The same simulator takes a good level after two refusals, so a failed Build doesn't block the
  // next one.
  EXPECT_FALSE(sim.Build(text, "small.txt", 0, 0).has_value());
}

TEST_F(BoardSimulatorTest, AFreshBoardSettlesAfterHalfASecondOfQuiet) {
  TestBoard b;
  b.rowsTopFirst.assign(3, std::vector<int>(3, 0));
  Build(b);
  EXPECT_TRUE(sim.Settle());
  // Nothing moves on this board, so the count is the quiet period alone: 30 frames, which is half
  // a second at 60 frames a second.
  EXPECT_EQ(sim.frames, 30);
  EXPECT_TRUE(sim.settled);
  EXPECT_FALSE(sim.Busy());
}

TEST_F(BoardSimulatorTest, AnythingMovingPostedOrScheduledKeepsTheBoardsBusy) {
  TestBoard b;
  b.rowsTopFirst.assign(3, std::vector<int>(3, 0));
  Build(b);
  ASSERT_TRUE(sim.Settle());
  // Three separate sources of activity are tried one after another, and each is brought back to
  // quiet before the next, so a true from Busy can only come from the source just set.
  board->SetmovingCount(1);
  EXPECT_TRUE(sim.Busy());
  board->SetmovingCount(0);
  EXPECT_FALSE(sim.Busy());
  UpdateManager& loop = *UpdateManager::Instance();
  loop.AddMessageToLogicUpdate(LogicMessageEvent(LogicMessageType::UnLock, {}));
  EXPECT_TRUE(sim.Busy());
  loop.ClearLogicList();
  EXPECT_FALSE(sim.Busy());
  int steps = 0;
  // The action reports that it is finished by returning true, here on its second call. That is why
  // the board is still busy after the first Step and free after the second.
  loop.AddUpdateToManager(std::make_shared<ActionUpdate>([&steps](float) { return ++steps == 2; }));
  EXPECT_TRUE(sim.Busy());
  Step();
  EXPECT_TRUE(sim.Busy());
  Step();
  EXPECT_FALSE(sim.Busy());
}

TEST_F(BoardSimulatorTest, AMoveThatOutlastsTheFrameBudgetIsReportedUnsettled) {
  TestBoard b;
  b.rowsTopFirst.assign(2, std::vector<int>(2, 0));
  Build(b);
  // The moving count is never put back to 0, so quiet can't begin and only the budget ends the
  // wait. Settle then returns false with frames at exactly 100.
  sim.framesMax = 100;
  board->SetmovingCount(1);
  EXPECT_FALSE(sim.Settle());
  EXPECT_EQ(sim.frames, 100);
  EXPECT_FALSE(sim.Report()["settled"].get<bool>());
}

TEST_F(BoardSimulatorTest, TheQuietMustLastHalfASecondWithoutABreak) {
  TestBoard b;
  b.rowsTopFirst.assign(2, std::vector<int>(2, 0));
  Build(b);
  // Busy again 20 frames after the count first touched 0: the half second starts over.
  int frame = 0;
  // The count is 0 up to frame 19, 1 from frame 20 and 0 again from frame 25. Had the early quiet
  // frames been kept, Settle would have ended sooner than the total expected below.
  UpdateManager::Instance()->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([&](float) {
    ++frame;
    if (frame == 20) board->SetmovingCount(1);
    if (frame == 25) board->SetmovingCount(0);
    return frame >= 25;
  }));
  EXPECT_TRUE(sim.Settle());
  // Frame 25, on which the count returns to 0, is already the first quiet frame, so 29 more
  // complete the 30 and the total is 54.
  EXPECT_EQ(sim.frames, 25 + 29);
}

TEST_F(BoardSimulatorTest, TheReportPacksEveryLayerAsItStandsNow) {
  TestBoard b;
  // Written with the top row first, while the report starts at the bottom row. The last row here
  // therefore becomes map[0] to map[2], and the first becomes map[6] to map[8].
  b.rowsTopFirst = {{-1, 10205, 1000003},
                    {-2, 22004, 600},
                    {N, 11, 2}};
  b.paths = std::vector<Path>{testing_support::PathOf({{1, 2}, {1, 1}, {1, 0}}),
                              testing_support::PathOf({{2, 2}, {2, 1}, {2, 0}}), testing_support::PathOf({{0, 0}})};
  Build(b);
  const nlohmann::ordered_json report = sim.Report();  // as built, before any refill
  std::vector<std::string> keys;
  for (const auto& item : report.items()) keys.push_back(item.key());
  // The order of the keys is part of the check. It survives only because the report is an
  // ordered_json; a plain nlohmann::json would sort them by name.
  EXPECT_EQ(keys, (std::vector<std::string>{"boards", "targetList", "targetListByCollect", "move", "movesUsed",
                                            "frames", "settled"}));
  const std::vector<int> map = report["boards"][0]["map"].get<std::vector<int>>();
  // File order: entry col + row * width, row 0 at the bottom.
  EXPECT_EQ(map[0], N);
  EXPECT_EQ(map[1], 11);
  EXPECT_EQ(map[2], 2);
  EXPECT_EQ(map[3], -2);
  EXPECT_EQ(map[4], 22004);
  // The file code 600 splits into 6 hundreds and a piece of 0, which is left to chance. Once
  // built, the cell must read between 601 and 607.
  EXPECT_EQ(map[5] / 100, 6) << "grass over a random colour";
  EXPECT_TRUE(IsPlain(map[5] % 100));
  EXPECT_EQ(map[6], -1);
  EXPECT_EQ(map[7], 10205);
  EXPECT_EQ(map[8], 1000003);
  EXPECT_EQ(report["move"], 20);
  EXPECT_EQ(report["movesUsed"], 0);
  // No swap has been played and no frame has run, so the two counts can't have drifted apart yet.
  EXPECT_EQ(report["targetList"], report["targetListByCollect"]);

  // Bombs the rules made print their kind; worn layers their current code; grass laid in play.
  CellAt(0, 2).element()->CreateBomb(13, false, false, false, false, false);
  CellAt(2, 1).topElement->color = 11000;
  CellAt(1, 1).topElement->color = 21000;
  CellAt(0, 2).isHavaGrass = true;
  // CurrentCode reads the live cell, not the code it was built from. Cell (0, 2) held 2 and now
  // gives 600 for grass plus bomb 13; cell (2, 1) goes from 10205 to 11205 and cell (1, 1) from
  // 22004 to 21004, each changing its top layer and keeping the rest.
  EXPECT_EQ(BoardSimulator::CurrentCode(*board, 0, 2), 613);
  EXPECT_EQ(BoardSimulator::CurrentCode(*board, 2, 1), 11205);
  EXPECT_EQ(BoardSimulator::CurrentCode(*board, 1, 1), 21004);
}

TEST_F(BoardSimulatorTest, EveryShippedLevelPrintsTheCodesItsFileFixes) {
  for (int n : ShippedNumbers()) {
    ASSERT_FALSE(sim.Build(ShippedText(n), "Level_" + std::to_string(n), 0, 0).has_value()) << n;
    // As built, before the first frame: once frames run, refills drop pieces into the cells the
    // file leaves empty and the cascades they start may clear what the file placed.
    const nlohmann::ordered_json report = sim.Report();
    // The reference is the parsed level that the logic holds, so this compares the board with the
    // parser's result, not with the raw text.
    const LevelData& level = sim.logic()->levelData;
    ASSERT_EQ(report["boards"].size(), level.boardData.size());
    for (std::size_t m = 0; m < level.boardData.size(); ++m) {
      ExpectFixedCodesKept(level.boardData[m], report["boards"][m], level.probabilityList,
                           "Level_" + std::to_string(n) + " board " + std::to_string(m));
    }
    // Settling comes last because it changes the board that was just compared. It also shows that
    // each shipped level comes to rest within the frame budget.
    ASSERT_TRUE(sim.Settle()) << n;
  }
}

// The binary, run as a test or a benchmark runs it.
struct ToolRun {
  // Stays -1 unless the shell exited normally, so it can't be mistaken for a success.
  int status = -1;
  std::string out;
  std::string err;
};

ToolRun RunBoardsim(const std::string& args) {
  // The directory lives until this function returns, so both output files must be read into
  // strings before then.
  testing_support::ScopedTempDir dir;
  const std::filesystem::path out = dir.path() / "out.txt";
  const std::filesystem::path err = dir.path() / "err.txt";
  const std::string binary = std::string(GM_BINARY_DIR) + "/bin/boardsim";
  // The output paths are quoted here, but args goes in as it is so that the shell can split it
  // into separate flags. Callers therefore have to quote paths in args themselves, with Quoted.
  const std::string command = "'" + binary + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  ToolRun run;
  const int raw = std::system(command.c_str());
  // std::system gives back a wait status, not an exit code, and WEXITSTATUS has a meaning only
  // when WIFEXITED is true.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  run.out = read(out);
  run.err = read(err);
  return run;
}

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(BoardsimBinary, PrintsOneJsonObjectWithTheFixedCodesOfAShippedLevel) {
  ASSERT_TRUE(std::filesystem::exists(std::string(GM_BINARY_DIR) + "/bin/boardsim")) << "build boardsim first";
  const auto path = std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_10.txt";
  const ToolRun run = RunBoardsim(Quoted(path) + " --seed 7 --swap 1,1,1,2 --frames-max 5000");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_TRUE(json.is_object());
  EXPECT_TRUE(json["settled"].get<bool>());
  EXPECT_GE(json["frames"].get<int>(), 30);
  LevelParseResult level = LevelData::Parse(ShippedText(10), "Level_10");
  ASSERT_TRUE(level.ok());
  // The board compared here has already settled and had a swap played on it. The check therefore
  // relies on seed 7 and this swap leaving the layers and pieces that Level_10 fixes as they were.
  ExpectFixedCodesKept(level.level->boardData[0], json["boards"][0], level.level->probabilityList, "Level_10");
  // "move" is the level's allowance and doesn't shrink as swaps are played; the used ones are
  // counted in "movesUsed".
  EXPECT_EQ(json["move"].get<int>(), level.level->move);

  const ToolRun again = RunBoardsim(Quoted(path) + " --seed 7 --swap 1,1,1,2 --frames-max 5000");
  // Compares the whole printed text, so the counts and the number of frames have to repeat as well
  // as the boards.
  EXPECT_EQ(again.out, run.out) << "a seed replays the same boards";
}

// Swaps that match, found by the hint search on the level as it stands after each one. The
// search draws from the shared generator, so the swaps are found on a run of their own.
// The hint's swaps, each on the board the ones before it left: at most `count`, and with
// untilCleared only while something is left to collect and moves remain.
std::vector<BoardSimulator::Swap> HintSwaps(const std::string& level, uint32_t seed, int count,
                                            bool untilCleared) {
  BoardSimulator sim;
  std::vector<BoardSimulator::Swap> swaps;
  // Build returns a reason when it refuses, so a true value means failure, and the || keeps Settle
  // from running on a level that wasn't built. Callers see an empty list and check its size.
  if (sim.Build(level, "level", seed, 0) || !sim.Settle()) return swaps;
  const auto open = [&sim] {
    for (int left : sim.logic()->levelData.targetListByCollect) {
      if (left > 0) return true;
    }
    return false;
  };
  for (int i = 0; i < count; ++i) {
    // Checked before each swap, so in a list that ends with everything collected, some target was
    // still open just before the last swap.
    if (untilCleared && (!open() || sim.logic()->TotleMoveCount() >= sim.logic()->levelData.move)) break;
    // A board reported as dead ends the list before the hint is dereferenced.
    if (sim.logic()->isDie(*sim.currentBoard())) break;
    const auto& hint = sim.logic()->tipTarget();
    const Element* moved = hint->owner.get();
    const Element* partner = hint->otherList.front().get();
    // The rows and columns are copied out before the swap is played, because the two pieces may
    // move or be removed once it is.
    const BoardSimulator::Swap swap{moved->row(), moved->col(), partner->row(), partner->col()};
    swaps.push_back(swap);
    sim.PlaySwap(swap);
    // The swap that failed to settle is already in the list; no further hint is sought on a board
    // still in motion.
    if (!sim.Settle()) break;
  }
  return swaps;
}

// Keeps going after the targets are met, for callers that need an exact number of swaps.
std::vector<BoardSimulator::Swap> MatchingSwaps(const std::string& level, uint32_t seed, int count) {
  return HintSwaps(level, seed, count, false);
}

// Each flag starts with a space, so the result can be appended straight after other arguments: the
// swap {1, 2, 1, 3} gives " --swap 1,2,1,3", and an empty list gives an empty string.
std::string SwapFlags(const std::vector<BoardSimulator::Swap>& swaps) {
  std::string flags;
  for (const BoardSimulator::Swap& s : swaps) {
    flags += " --swap " + std::to_string(s.row1) + "," + std::to_string(s.col1) + "," +
             std::to_string(s.row2) + "," + std::to_string(s.col2);
  }
  return flags;
}

TEST(BoardsimBinary, AScriptedListOfSwapsBringsAShippedLevelsTargetsToZero) {
  ASSERT_TRUE(std::filesystem::exists(std::string(GM_BINARY_DIR) + "/bin/boardsim")) << "build boardsim first";
  const auto path = std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_1.txt";
  // The 1000 is only an upper bound; the search ends earlier, when nothing is left to collect, the
  // moves run out or the board has no swap. The seed must be the one passed to the binary below,
  // or the swaps would meet different pieces.
  const std::vector<BoardSimulator::Swap> clearing = HintSwaps(ShippedText(1), 7, 1000, true);
  // At least two are needed, so that the shortened list further down still has a swap in it.
  ASSERT_GT(clearing.size(), 1u);
  const ToolRun run = RunBoardsim(Quoted(path) + " --seed 7" + SwapFlags(clearing));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto report = nlohmann::json::parse(run.out);
  EXPECT_TRUE(report["settled"].get<bool>());
  const std::vector<int> left = report["targetListByCollect"].get<std::vector<int>>();
  const std::vector<int> shown = report["targetList"].get<std::vector<int>>();
  for (std::size_t slot = 0; slot < left.size(); ++slot) {
    EXPECT_EQ(left[slot], 0) << slot;
    EXPECT_EQ(shown[slot], 0) << slot << ": every collected piece has arrived";
  }
  // The moves left after the swaps were turned into bombs by the bonus.
  EXPECT_EQ(report["movesUsed"].get<int>(), report["move"].get<int>());

  // One swap short leaves a target open and the bonus unplayed.
  std::vector<BoardSimulator::Swap> shorter = clearing;
  // The search went on to its last swap only because a target was still open, so leaving that swap
  // out must leave something to collect.
  shorter.pop_back();
  const ToolRun partial = RunBoardsim(Quoted(path) + " --seed 7" + SwapFlags(shorter));
  ASSERT_EQ(partial.status, 0) << partial.err;
  const auto open = nlohmann::json::parse(partial.out);
  int stillOpen = 0;
  for (int count : open["targetListByCollect"].get<std::vector<int>>()) stillOpen += count;
  EXPECT_GT(stillOpen, 0);
  // With no bonus played, the moves used are just the swaps given on the command line.
  EXPECT_EQ(open["movesUsed"].get<int>(), static_cast<int>(shorter.size()));
}

TEST(BoardsimBinary, TheSameSwapsWithTheSameSeedReplayToTheSameBoards) {
  ASSERT_TRUE(std::filesystem::exists(std::string(GM_BINARY_DIR) + "/bin/boardsim")) << "build boardsim first";
  const std::string level = ShippedText(3);
  const std::vector<BoardSimulator::Swap> swaps = MatchingSwaps(level, 21, 3);
  ASSERT_EQ(swaps.size(), 3u);

  // In this process, twice.
  std::vector<nlohmann::ordered_json> reports;
  // Each pass builds a new simulator, so the second starts again from the seed and not from where
  // the first stopped.
  for (int run = 0; run < 2; ++run) {
    BoardSimulator sim;
    ASSERT_FALSE(sim.Build(level, "Level_3", 21, 0).has_value());
    ASSERT_TRUE(sim.Settle());
    for (const BoardSimulator::Swap& swap : swaps) {
      sim.PlaySwap(swap);
      ASSERT_TRUE(sim.Settle());
    }
    reports.push_back(sim.Report());
  }
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_EQ(reports[0]["movesUsed"], 3);
  // Grass is counted as it is laid, with nothing to fly: once settled, both counts agree.
  EXPECT_EQ(reports[0]["targetListByCollect"], reports[0]["targetList"]);

  // And the binary, twice, to the same boards.
  const auto path = std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_3.txt";
  const ToolRun first = RunBoardsim(Quoted(path) + " --seed 21" + SwapFlags(swaps));
  const ToolRun second = RunBoardsim(Quoted(path) + " --seed 21" + SwapFlags(swaps));
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(second.out, first.out);
  const auto printed = nlohmann::json::parse(first.out);
  // The in-process report is an ordered_json and the printed one a plain json, so one is converted
  // before comparing. The conversion drops key order, which doesn't matter here.
  EXPECT_EQ(printed["boards"], nlohmann::json(reports[0]["boards"]));
  EXPECT_EQ(printed["movesUsed"], 3);
}

// The levels whose skill weights give a colour a skill.
std::vector<int> ShippedLevelsWithSkills() {
  std::vector<int> numbers;
  for (int n : ShippedNumbers()) {
    const auto level = nlohmann::json::parse(ShippedText(n));
    const auto weights = level["skillProbabilityList"].get<std::vector<int>>();
    if (std::any_of(weights.begin(), weights.end(), [](int w) { return w > 0; })) numbers.push_back(n);
  }
  return numbers;
}

TEST(BoardSimulatorSkills, EveryShippedLevelWithASkillChargesTheGaugeAndFiresTheSkill) {
  const std::vector<int> levels = ShippedLevelsWithSkills();
  // Pins the number of shipped levels with a skill weight above 0. Without it, an empty list would
  // let the loop below pass without trying a single level.
  EXPECT_EQ(levels.size(), 6u);
  for (int n : levels) {
    SCOPED_TRACE("Level_" + std::to_string(n));
    BoardSimulator sim;
    ASSERT_FALSE(sim.Build(ShippedText(n), "level", 3, 0).has_value());
    // Created after Build and before the first frame, so events from the board's opening cascades
    // are counted too.
    auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::AddSkillPower, MessageDispatcherType::ActiveSkill});
    ASSERT_TRUE(sim.Settle());
    const int moves = sim.logic()->levelData.move;
    // Plays hints until the first request for a skill, but no more swaps than the level allows.
    for (int i = 0; i < moves && bus.Count(MessageDispatcherType::ActiveSkill) == 0; ++i) {
      if (sim.logic()->isDie(*sim.currentBoard())) break;
      const auto& hint = sim.logic()->tipTarget();
      const Element* moved = hint->owner.get();
      const Element* partner = hint->otherList.front().get();
      sim.PlaySwap({moved->row(), moved->col(), partner->row(), partner->col()});
      ASSERT_TRUE(sim.Settle());
    }
    EXPECT_GT(bus.Count(MessageDispatcherType::AddSkillPower), 0) << "removed pieces charge the gauge";
    ASSERT_GT(bus.Count(MessageDispatcherType::ActiveSkill), 0) << "a full gauge asks for the skill";
    const SkillManager* skills = SkillManager::Instance();
    ASSERT_NE(skills, nullptr);
    // Read after the last Settle, so a request still waiting at this point would mean the board
    // was called quiet too early.
    EXPECT_EQ(skills->requestNum, 0) << "every request was spent before the board settled";
    EXPECT_FALSE(skills->isSkilling) << "the book closed again";
  }
}

// The name becomes the end of the test's name, so it must be unique in the table and made of
// letters and digits.
struct BadRun {
  const char* name;
  std::string args;
};

class BoardsimRefuses : public ::testing::TestWithParam<BadRun> {};

TEST_P(BoardsimRefuses, WithAOneLineReasonAndANonZeroStatus) {
  const ToolRun run = RunBoardsim(GetParam().args);
  EXPECT_NE(run.status, 0);
  // Standard output is where callers expect the JSON report, so a refused run must leave it empty
  // and put its reason on the error stream.
  EXPECT_TRUE(run.out.empty()) << run.out;
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for the prefix.
  EXPECT_EQ(run.err.rfind("boardsim: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// These two strings must stay above the table: globals in one file are initialised in order, and
// the table builds its arguments from them.
const std::string kLevel1 = Quoted(std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels/Level_1.txt");
const std::string kBroken = Quoted(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/levels/not_json.txt");

// The swap cases are chosen to fail for one reason each: 8,8 and 8,9 are neighbours, so only the
// board's edge can rule them out, while 0,0 and 2,0 are two rows apart.
const BadRun kBadRuns[] = {
    {"NoLevelFile", "--seed 1"},
    {"MissingLevelFile", "/nonexistent/Level_1.txt"},
    {"MalformedLevelFile", kBroken},
    {"UnknownFlag", kLevel1 + " --speed 3"},
    {"SwapNotFourNumbers", kLevel1 + " --swap 1,2,3"},
    {"SwapOffTheBoard", kLevel1 + " --swap 8,8,8,9"},
    {"SwapOfCellsApart", kLevel1 + " --swap 0,0,2,0"},
    {"BoardNotInTheLevel", kLevel1 + " --board 1"},
    {"SeedNotANumber", kLevel1 + " --seed x"},
};

// Names each case after its row, so a failure shows UnknownFlag, for example, in place of an
// index.
INSTANTIATE_TEST_SUITE_P(BadArguments, BoardsimRefuses, ::testing::ValuesIn(kBadRuns),
                         [](const ::testing::TestParamInfo<BadRun>& info) { return info.param.name; });

}  // namespace
}  // namespace game
