// Flows other than downward, played through the simulator: on boards whose paths run up, left
// and right, a match's upstream pieces drop one cell toward the tail, the cells past the match
// stay, a cell cut off by a box is filled by a slide from the neighbouring paths, and the heads
// refill the board.
#include "tools/boardsim/BoardSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "board/CellCode.h"
#include "support/ScopedTempDir.h"

namespace game {
namespace {

constexpr int kSize = 6;
constexpr int kBox = 31;
constexpr int kNoPiece = 99;

// Each fixture is one board seen along its flow: `along` 0 is the head of every path and 5 its
// tail, `across` the path's number. The same colours stand at the same (along, across) in all
// three, with a box at (1, 3) and a swap of (4, 4) with (5, 4) that matches (4, 2..4).
struct Flow {
  const char* file;
  // (along, across) to (row, column).
  int (*row)(int along, int across);
  int (*col)(int along, int across);
};

const Flow kFlows[] = {
    {"flow_up.txt", [](int along, int) { return along; }, [](int, int across) { return across; }},
    {"flow_left.txt", [](int, int across) { return across; }, [](int along, int) { return kSize - 1 - along; }},
    {"flow_right.txt", [](int, int across) { return across; }, [](int along, int) { return along; }},
};

std::filesystem::path FixturePath(const char* file) {
  return std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/levels" / file;
}

std::string ReadFixture(const char* file) {
  std::ifstream in(FixturePath(file), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The board's codes by (along, across).
using Grid = std::vector<std::vector<int>>;

Grid AlongFlow(const Flow& flow, const nlohmann::json& board) {
  const std::vector<int> map = board["map"].get<std::vector<int>>();
  Grid grid(kSize, std::vector<int>(kSize));
  for (int along = 0; along < kSize; ++along) {
    for (int across = 0; across < kSize; ++across) {
      grid[along][across] = map[static_cast<std::size_t>(flow.col(along, across) + flow.row(along, across) * kSize)];
    }
  }
  return grid;
}

class FlowLevels : public ::testing::TestWithParam<Flow> {};

TEST_P(FlowLevels, AMatchDropsSlidesAndRefillsAlongTheFlow) {
  const Flow& flow = GetParam();
  const std::string text = ReadFixture(flow.file);
  ASSERT_FALSE(text.empty());
  BoardSimulator sim;
  ASSERT_FALSE(sim.Build(text, flow.file, 11, 0).has_value());
  ASSERT_TRUE(sim.Settle());
  const Grid before = AlongFlow(flow, sim.Report()["boards"][0]);
  ASSERT_EQ(before, AlongFlow(flow, nlohmann::json::parse(text)["boardData"][0])) << "the board starts as its file";

  const BoardSimulator::Swap swap{flow.row(4, 4), flow.col(4, 4), flow.row(5, 4), flow.col(5, 4)};
  ASSERT_FALSE(sim.CheckSwap(swap).has_value());
  sim.PlaySwap(swap);
  ASSERT_TRUE(sim.Settle());
  const nlohmann::ordered_json report = sim.Report();
  EXPECT_EQ(report["movesUsed"], 1);
  EXPECT_EQ(report["targetListByCollect"][0], 30 - 3) << "the three pieces of colour 1 went";
  const Grid after = AlongFlow(flow, report["boards"][0]);

  // Past the match, toward the tails, nothing moves: the swapped piece stays where it went.
  for (int across = 0; across < kSize; ++across) {
    const int expected = across == 4 ? before[4][4] : before[5][across];
    EXPECT_EQ(after[5][across], expected) << "tail cell " << across;
  }
  // The pieces upstream of the match dropped one cell toward the tail.
  EXPECT_EQ(after[4][2], before[3][2]);
  EXPECT_EQ(after[4][3], before[3][3]);
  EXPECT_EQ(after[4][4], before[3][4]);
  // The box stays; the cell past it, which its own path can no longer feed, was filled by a
  // slide from a neighbouring path once its piece had dropped on.
  EXPECT_EQ(after[3][3], before[2][3]);
  EXPECT_GE(after[2][3], 1);
  EXPECT_LE(after[2][3], 7);
  EXPECT_EQ(after[1][3], kBox);
  EXPECT_EQ(after[0][3], before[0][3]) << "the head under the box has nowhere to go";
  // Every cell holds a piece again: the heads refilled the paths.
  for (int along = 0; along < kSize; ++along) {
    for (int across = 0; across < kSize; ++across) {
      EXPECT_NE(after[along][across], kNoPiece) << along << "," << across;
      EXPECT_NE(after[along][across], CellCode::kHole) << along << "," << across;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Flows, FlowLevels, ::testing::ValuesIn(kFlows),
                         [](const ::testing::TestParamInfo<Flow>& info) {
                           std::string name = info.param.file;
                           name = name.substr(5, name.find('.') - 5);  // "up", "left", "right"
                           return name;
                         });

TEST(FlowLevelsBinary, BoardsimPlaysTheUpwardLevelToAFullSettledBoard) {
  const std::filesystem::path tool = std::filesystem::path(GM_BINARY_DIR) / "bin/boardsim";
  ASSERT_TRUE(std::filesystem::exists(tool)) << "build boardsim first";
  testing_support::ScopedTempDir dir;
  const std::filesystem::path out = dir.path() / "out.json";
  const std::string command = "'" + tool.string() + "' '" + FixturePath("flow_up.txt").string() +
                              "' --seed 11 --swap 4,4,5,4 > '" + out.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(out);
  const nlohmann::json report = nlohmann::json::parse(in);
  EXPECT_TRUE(report["settled"].get<bool>());
  EXPECT_EQ(report["movesUsed"], 1);
  const std::vector<int> map = report["boards"][0]["map"].get<std::vector<int>>();
  EXPECT_EQ(std::count(map.begin(), map.end(), kNoPiece), 0);
}

}  // namespace
}  // namespace game
