// The shipped levels pass the checks, write back unchanged and together use every kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "LevelTestFiles.h"
#include "board/CellCode.h"
#include "board/LevelData.h"
#include "board/LevelParseResult.h"

namespace game {
namespace {

using testing_levels::ReadBytes;
using testing_levels::ShippedLevelNumbers;
using testing_levels::ShippedLevelPath;

// Reads the shipped level files and checks them one by one and as a set. The level numbers lead to
// paths, the bytes go through LevelData::Parse, and the round-trip test sends the result back
// through ToText. This helper collects the parsed levels for the tests that look at cells and
// features; a file that fails to parse is reported and left out, so the others are still examined.
// The last test first gathers the values found over all loaded levels and only then asks whether
// the expected ones turned up.
std::vector<LevelData> LoadAllShipped() {
  std::vector<LevelData> levels;
  for (int n : ShippedLevelNumbers()) {
    LevelParseResult result = LevelData::Parse(ReadBytes(ShippedLevelPath(n)), "Level_" + std::to_string(n));
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a vector. Hence the second ok() test before the level is taken out.
    EXPECT_TRUE(result.ok()) << result.error;
    if (result.ok()) levels.push_back(std::move(*result.level));
  }
  return levels;
}

TEST(ShippedLevels, StartAtLevelOneWithoutGaps) {
  const std::vector<int> numbers = ShippedLevelNumbers();
  ASSERT_GE(numbers.size(), 12u);
  // Checks order and gaps together: for numbers 1, 2, 4 the entry at i = 2 is 4 where 3 is
  // expected.
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
}

TEST(ShippedLevels, EachPassesTheChecksAndWritesBackToTheSameBytes) {
  for (int n : ShippedLevelNumbers()) {
    const std::string bytes = ReadBytes(ShippedLevelPath(n));
    const LevelParseResult result = LevelData::Parse(bytes, "Level_" + std::to_string(n));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.level->level, n);
    // Equality of bytes is stricter than equality of data. A change in how ToText lays out the
    // text fails here even if it would parse to the same level.
    EXPECT_EQ(result.level->ToText(), bytes) << "Level_" << n;
  }
}

// Every cell that is neither a hole nor a port lies on exactly one flow path.
TEST(ShippedLevels, EveryPlayableCellIsOnOneFlowPath) {
  // Counts the loaded levels for the failure message. It equals the level number only while no
  // file was left out in loading and the numbers run from 1 without gaps.
  int n = 0;
  for (const LevelData& level : LoadAllShipped()) {
    ++n;
    for (const BoardData& board : level.boardData) {
      // One counter per cell at index x + y * width. On a board 9 wide, the cell (3, 2) has index
      // 3 + 18 = 21.
      std::vector<int> uses(board.map.size(), 0);
      for (const Path& path : board.pathList)
        for (const Pos& p : path.v) ++uses[static_cast<std::size_t>(p.x + p.y * board.width)];
      // A count of 0 on a playable cell means no path reaches it; a count of 2 means two paths
      // share it or one path crosses it twice. Cells with negative codes must stay at 0.
      for (std::size_t i = 0; i < board.map.size(); ++i)
        EXPECT_EQ(uses[i], board.map[i] < 0 ? 0 : 1)
            << "Level_" << n << " cell " << i << " code " << board.map[i];
    }
  }
}

TEST(ShippedLevels, TogetherUseEveryKindOfTheFormat) {
  std::set<int> middle, bottom, top, last, first, negative, spawners, hard, targetSlots;
  bool severalMaps = false, severalAreas = false, belts = false, catPaths = false;
  bool portal = false, trans = false, skill = false;
  for (const LevelData& level : LoadAllShipped()) {
    hard.insert(level.hard);
    for (std::size_t s = 0; s < level.targetList.size(); ++s)
      if (level.targetList[s] > 0) targetSlots.insert(static_cast<int>(s));
    for (int w : level.skillProbabilityList) skill |= w > 0;
    severalMaps |= level.boardData.size() > 1;
    for (const BoardData& board : level.boardData) {
      severalAreas |= board.areaList.size() > 1;
      // The belt and cat path lists are optional, and a list that is present but empty counts as
      // unused, just like an absent one.
      belts |= board.transporterPathList && !board.transporterPathList->empty();
      catPaths |= board.catPathList && !board.catPathList->empty();
      trans |= !board.transList.empty();
      for (const Creater& c : board.createrList) spawners.insert(c.index);
      // Consecutive cells further apart than one step mark a portal: (2, 3) to (2, 4) gives 1,
      // while (2, 3) to (6, 3) gives 4. Starting at 1 lets each cell look back at the one before
      // it, and a path of one cell or none adds nothing.
      for (const Path& path : board.pathList)
        for (std::size_t k = 1; k < path.v.size(); ++k)
          portal |= std::abs(path.v[k].x - path.v[k - 1].x) + std::abs(path.v[k].y - path.v[k - 1].y) > 1;
      for (int code : board.map) {
        if (code < 0) {
          // Codes below -3 are gathered under -4, so -3 stays itself and -7 is stored as -4. The
          // later check for -4 therefore accepts one code from that whole group.
          negative.insert(code < -3 ? -4 : code);
          continue;
        }
        const CellLayers l = CellCode::Decode(code);
        middle.insert(l.middle);
        bottom.insert(l.bottom);
        top.insert(l.top);
        last.insert(l.last);
        first.insert(l.first);
      }
    }
  }
  // CellCode decides which of these values belong to the format, so a piece newly accepted there
  // makes this test fail until a shipped level uses it.
  for (int v = 0; v < 100; ++v) {
    if (CellCode::IsFormatMiddle(v)) {
      EXPECT_TRUE(middle.count(v)) << "piece " << v;
    }
  }
  for (int v : {100, 200, 300, 600}) EXPECT_TRUE(bottom.count(v)) << "bottom " << v;
  for (int v = 10000; v <= 24000; v += 1000) {
    if (CellCode::IsFormatTop(v)) {
      EXPECT_TRUE(top.count(v)) << "top " << v;
    }
  }
  for (int v = 1000000; v <= 1500000; v += 100000) EXPECT_TRUE(last.count(v)) << "vase " << v;
  for (int v = 10000000; v <= 40000000; v += 10000000) EXPECT_TRUE(first.count(v)) << "door " << v;
  for (int v : {-1, -2, -3, -4}) EXPECT_TRUE(negative.count(v)) << "negative code " << v;
  for (int k = Creater::kFirstKind; k <= Creater::kLastKind; ++k)
    EXPECT_TRUE(spawners.count(k)) << "spawner " << k;
  for (int d : {0, 1, 2}) EXPECT_TRUE(hard.count(d)) << "difficulty " << d;
  // Slots are counted from 0, and a slot is used only where some level asks for more than 0 of it.
  for (int s = 0; s < static_cast<int>(LevelData::kTargetSlotCount); ++s)
    EXPECT_TRUE(targetSlots.count(s)) << "target slot " << s;
  EXPECT_TRUE(severalMaps);
  EXPECT_TRUE(severalAreas);
  EXPECT_TRUE(belts);
  EXPECT_TRUE(catPaths);
  EXPECT_TRUE(portal);
  EXPECT_TRUE(trans);
  EXPECT_TRUE(skill);
}

}  // namespace
}  // namespace game
