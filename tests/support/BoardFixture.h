// Test helper: small levels written in code, built through the board simulator, with pieces put
// on cells by hand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "tools/boardsim/BoardSimulator.h"
#include "support/EngineFixture.h"

namespace game {
class Board;
class Cell;
class Element;
}  // namespace game

namespace testing_support {

// One board of cell codes; rows are listed top row first, as a level reads on screen. By default
// one area covers the board and every column is a flow path from its top to its bottom.
struct TestBoard {
  std::vector<std::vector<int>> rowsTopFirst;
  std::optional<std::vector<game::Area>> areas;
  std::optional<std::vector<game::Path>> paths;
  std::optional<std::vector<game::Path>> belts;
  std::optional<std::vector<game::Path>> catPaths;
  std::vector<game::Creater> spawners;

  game::BoardData Data() const;
};

// A size x size board of colours 1 to 5 laid out so that no three in a row match.
TestBoard StripedBoard(int size = 5);

// A level of the given boards; colours 1 to 5 have weight by default.
game::LevelData TestLevel(const std::vector<TestBoard>& boards,
                          std::vector<int> weights = {20, 20, 20, 20, 20, 0, 0});

game::Path PathOf(std::initializer_list<game::Pos> cells);
game::Area AreaOf(int left, int top, int right, int bottom);

class BoardFixture : public EngineFixture {
 protected:
  // Builds the level (failing the test when it is refused) and returns its first board.
  game::Board& Build(const game::LevelData& level, uint32_t seed = 1);
  game::Board& Build(const TestBoard& board, uint32_t seed = 1);

  game::Cell& CellAt(int row, int col) const;
  // A new piece of the code at the cell, replacing (and destroying) the one there.
  game::Element& Put(int row, int col, int code) const;
  // Puts plain colours on the board, rows top first; 0 leaves a cell as it is.
  void Paint(const std::vector<std::vector<int>>& rowsTopFirst) const;

  game::BoardSimulator sim;
  game::Board* board = nullptr;
};

}  // namespace testing_support
