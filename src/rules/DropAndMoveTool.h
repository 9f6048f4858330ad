// Static drop rules: which piece fills an emptied cell, and whether a piece moves on.
#pragma once

#include "tween/Sequence.h"

namespace game {

class Board;
class Cell;

// Gravity runs cell by cell along the flow paths: an emptied cell asks upstream for a piece, a
// piece that arrives tries to go on, and one that stops is matched again. Main thread only.
class DropAndMoveTool {
 public:
  // Fills an emptied cell from upstream (straight, or sideways when nothing falls straight in),
  // if anything can come.
  static void CheckUpDrop(Board& board, Cell& cell);
  // True when the piece in the cell has been sent on.
  static bool CheckDrop(Board& board, Cell& cell);
  // Moves the piece of PreviousCell (the cell's previous one when null) on, or creates a new
  // piece at a head. startMove is not used.
  static void DoDropMove(Board& board, Cell& currentCell, bool startMove, Cell* PreviousCell);
  // Moves the piece of CurrentCell into NextCell: a path step (isNextCell), a slide, or a
  // portal passage when the path step is not to a neighbour. seq is not used. Returns NextCell.
  static Cell& MoveOneElement(Board& board, Cell& CurrentCell, Cell& NextCell,
                              const tween::SequencePtr& seq, bool isNextCell);
};

}  // namespace game
