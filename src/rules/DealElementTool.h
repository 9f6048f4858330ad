// Static blasts of the bombs, the removal step for one cell, and the swap of two pieces.
#pragma once

#include <optional>
#include <vector>

#include "rules/BombInfo.h"

namespace game {

class Board;
class Cell;
class Element;

// A blast removes nothing itself: it posts its cells as removal lists, which the level flow
// walks in later frames, calling RemoveElement for each entry. Main thread only.
class DealElementTool {
 public:
  // Horizontal and vertical rockets at (row, col); a shell stops the rocket on its side.
  static void RemoveRow(Board& board, int row, int col, bool grassFlag, int removeFromType);
  static void RemoveCol(Board& board, int row, int col, bool grassFlag, int removeFromType);
  // The square of side size around (row, col), inside the current area.
  static void RemoveArea(Board& board, int row, int col, int size, bool grassFlag);
  // Two colour bombs: the centre, then the rings around it 0.07 s apart.
  static void RemoveAll(Board& board, int row, int col, bool grassFlag);
  // Two fly bombs: the cross of the cell and its four neighbours.
  static void FlyRemove(Board& board, int row, int col, bool grassFlag);
  // A fly bomb sending num bees that strike as type (11, 12, 13, 14, or a plain hit).
  static void FlyRemoveOneTarger(Board& board, int row, int col, int num, int type, bool grassFlag);
  // The num heaviest cells of the current area no other bee has chosen, marked as chosen; none
  // for a num of 0 or less.
  static std::vector<Cell*> GetFlyRemoveTarget(Board& board, int row, int col, int num,
                                               bool grassFlag);
  // Every piece of the colour; colorSelf is the colour bomb's cell, type the combination kind
  // (-1 for a single colour bomb). Input is off until the sweep ends.
  static void RemoveColor(Board& board, int color, Cell& colorSelf, bool grassFlag, int type);

  // The hit on one cell: an obstacle takes it, a bomb goes off, or the piece is removed (or,
  // with ChangeToBomb, turned into that bomb).
  static void RemoveElement(Board& board, Cell& cell, bool force, bool showAnim, bool grassFlag,
                            const std::optional<BombInfo>& bombInfo, int ChangeToBomb,
                            int RemoveFrom, float delay, bool isCollect);

  // Exchanges two neighbouring pieces and evaluates the swap once both have arrived; false when
  // the swap is refused and nothing changed.
  static bool SwitchElement(Board& board, Element* elem1, Element* elem2, bool checkMatch,
                            bool isUseGlove);
  // The evaluation of a finished exchange: two bombs combine, a bomb swapped with a piece goes
  // off, two pieces are matched; a player's swap that made nothing goes back, else the move is
  // counted.
  static void DealSwitchElementEvent(Board& board, Element* elem1, Element* elem2, bool checkMatch);
  // Two swapped bombs go off together, by their two kinds; elem1's cell is the centre, but a
  // colour bomb acts from its own cell.
  static void CombineExplode(Board& board, Element* elem1, Element* elem2, bool grassFlag);
};

}  // namespace game
