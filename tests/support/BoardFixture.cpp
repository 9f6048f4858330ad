// Test helper: small levels written in code, built through the board simulator.
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementGenerator.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "rules/ProcessTool.h"

namespace testing_support {

// Turns boards written as rows of numbers into level data, builds them through the simulator and
// lets tests replace single pieces. TestBoard::Data fills in default areas and paths, TestLevel
// wraps the boards into a level, and BoardFixture::Build hands that level to the simulator as
// text. Put and Paint work on the built board, so Build has to come first. Rows are written top
// first but numbered from the bottom, and both Data and Paint do that flip.
game::BoardData TestBoard::Data() const {
  game::BoardData data;
  data.height = static_cast<int>(rowsTopFirst.size());
  data.width = rowsTopFirst.empty() ? 0 : static_cast<int>(rowsTopFirst.front().size());
  data.map.assign(static_cast<std::size_t>(data.width * data.height), 0);
  for (int i = 0; i < data.height; ++i) {
    // With a height of 5 the first written row becomes row 4 and the last becomes row 0. The width
    // comes from the first row, so every row must be equally long.
    const int row = data.height - 1 - i;
    for (int col = 0; col < data.width; ++col) {
      data.map[static_cast<std::size_t>(col + row * data.width)] =
          rowsTopFirst[static_cast<std::size_t>(i)][static_cast<std::size_t>(col)];
    }
  }
  // For a 5 x 5 board the default area runs from column 0, row 4 to column 4, row 0.
  data.areaList = areas ? *areas : std::vector<game::Area>{AreaOf(0, data.height - 1, data.width - 1, 0)};
  if (paths) {
    data.pathList = *paths;
  } else {
    // Cells with a negative code are skipped, yet the path goes on below them, so a column with a
    // gap is still one path. A column of nothing but negative codes gets none.
    for (int col = 0; col < data.width; ++col) {
      game::Path path;
      for (int row = data.height - 1; row >= 0; --row) {
        if (data.map[static_cast<std::size_t>(col + row * data.width)] < 0) continue;
        path.v.push_back({col, row});
      }
      if (!path.v.empty()) data.pathList.push_back(path);
    }
  }
  data.transporterPathList = belts;
  data.catPathList = catPaths;
  data.createrList = spawners;
  return data;
}

TestBoard StripedBoard(int size) {
  TestBoard b;
  for (int r = 0; r < size; ++r) {
    std::vector<int> row;
    // The top row reads 1, 3, 5, 2, 4. One step right adds 2 and one step down adds 1, modulo 5,
    // so direct neighbours always differ.
    for (int c = 0; c < size; ++c) row.push_back(1 + (r + 2 * c) % 5);
    b.rowsTopFirst.push_back(row);
  }
  return b;
}

game::LevelData TestLevel(const std::vector<TestBoard>& boards, std::vector<int> weights) {
  game::LevelData level;
  level.level = 1;
  level.move = 20;
  level.probabilityList = std::move(weights);
  level.targetList.assign(game::LevelData::kTargetSlotCount, 0);
  level.targetList[0] = 10;
  // Copied after the first slot is set, so both lists ask for 10 in slot 0 and nothing elsewhere.
  level.targetListByCollect = level.targetList;
  for (const TestBoard& b : boards) level.boardData.push_back(b.Data());
  return level;
}

game::Path PathOf(std::initializer_list<game::Pos> cells) {
  game::Path path;
  path.v.assign(cells.begin(), cells.end());
  return path;
}

game::Area AreaOf(int left, int top, int right, int bottom) {
  game::Area area;
  area.index = 1;
  // Rows count upward, so top is the larger row number.
  area.start = {left, top};
  area.end = {right, bottom};
  return area;
}

game::Board& BoardFixture::Build(const game::LevelData& level, uint32_t seed) {
  // The level goes through its text form, so the level reader is exercised too. A returned value
  // is the reason for a refusal and becomes the failure message.
  const std::optional<std::string> refused = sim.Build(level.ToText(), "test level", seed, 0);
  EXPECT_FALSE(refused.has_value()) << refused.value_or("");
  board = sim.board(0);
  EXPECT_NE(board, nullptr);
  return *board;
}

game::Board& BoardFixture::Build(const TestBoard& b, uint32_t seed) { return Build(TestLevel({b}), seed); }

game::Cell& BoardFixture::CellAt(int row, int col) const {
  game::Cell* cell = board->CellAt(row, col);
  EXPECT_NE(cell, nullptr) << row << "," << col;
  return *cell;
}

game::Element& BoardFixture::Put(int row, int col, int code) const {
  game::Cell& cell = CellAt(row, col);
  // The old piece is destroyed at once, before its successor is created, so the cell never has
  // two.
  if (game::Element* old = cell.element()) engine::Object::DestroyImmediate(&old->gameObject());
  engine::GameObject* go = game::ElementGenerator::Instance()->Create(*board, code, row, col, false, false);
  EXPECT_NE(go, nullptr) << "code " << code;
  go->transform().SetLocalPosition(game::ProcessTool::GetPosition(*board, row, col));
  game::Element* piece = go->GetComponent<game::Element>();
  // Creating and placing the object does not fill the cell; this call links the two.
  cell.Setelement(piece);
  return *piece;
}

// The flip uses the height of the given rows, not of the board: two rows land on rows 1 and 0, so
// a full-height list is needed to reach the top.
void BoardFixture::Paint(const std::vector<std::vector<int>>& rowsTopFirst) const {
  const int height = static_cast<int>(rowsTopFirst.size());
  for (int i = 0; i < height; ++i) {
    const int row = height - 1 - i;
    const auto& line = rowsTopFirst[static_cast<std::size_t>(i)];
    for (int col = 0; col < static_cast<int>(line.size()); ++col) {
      if (line[static_cast<std::size_t>(col)] != 0) Put(row, col, line[static_cast<std::size_t>(col)]);
    }
  }
}

}  // namespace testing_support
