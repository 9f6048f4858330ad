// Static blasts of the bombs and the removal step for one cell.
#pragma once

namespace game {

class Board;
class Cell;

class DealElementTool {
 public:
  // Horizontal and vertical rockets at (row, col).
  static void RemoveRow(Board& board, int row, int col, bool grassFlag, int removeFromType);
  static void RemoveCol(Board& board, int row, int col, bool grassFlag, int removeFromType);
  // The square of side size around (row, col).
  static void RemoveArea(Board& board, int row, int col, int size, bool grassFlag);
  // Every piece of the colour; colorSelf is the colour bomb's cell, type the combination kind.
  static void RemoveColor(Board& board, int color, Cell& colorSelf, bool grassFlag, int type);
  // A fly bomb sending num bees that strike as type.
  static void FlyRemoveOneTarger(Board& board, int row, int col, int num, int type, bool grassFlag);
};

}  // namespace game
