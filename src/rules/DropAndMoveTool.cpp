// Static drop rules: which piece fills an emptied cell, and whether a piece moves on.
#include "rules/DropAndMoveTool.h"

namespace game {

void DropAndMoveTool::CheckUpDrop(Board& board, Cell& cell) {
  // Nothing falls yet: there are no pieces to move or spawn on a board.
  (void)board;
  (void)cell;
}

void DropAndMoveTool::CheckDrop(Board& board, Cell& cell) {
  // Nothing moves on yet.
  (void)board;
  (void)cell;
}

}  // namespace game
