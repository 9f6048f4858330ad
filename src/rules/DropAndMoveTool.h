// Static drop rules: which piece fills an emptied cell, and whether a piece moves on.
#pragma once

namespace game {

class Board;
class Cell;

class DropAndMoveTool {
 public:
  // Asked by a cell shortly after it loses its piece.
  static void CheckUpDrop(Board& board, Cell& cell);
  // Asked for a cell whose piece may now move on (a bomb just made, a piece just landed).
  static void CheckDrop(Board& board, Cell& cell);
};

}  // namespace game
