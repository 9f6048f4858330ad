// Static board questions: neighbours, areas, the next piece of a cell, free pieces, blast rings.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "board/Direction.h"
#include "engine/render/SpriteRef.h"
#include "rules/TwoCellNear.h"

namespace game {

class Board;
class Cell;
class Creater;
class Element;

// Everything here only reads the board; the draws go through the engine's shared generator.
// "The window" is the current area, rows levelRowStart..levelRowEnd and columns
// levelColStart..levelColEnd; "the grid" is rows 0..MaxRow-1 and columns 0..MaxCol-1.
class GetHaveElementAndCellTool {
 public:
  // Path links.
  static bool HavePreviousCell(const Board& board, const Cell& cell);
  static Cell* GetPreviousCell(const Board& board, const Cell& cell);
  static bool HaveNextCell(const Board& board, const Cell& cell);
  static Cell* GetNextCell(const Board& board, const Cell& cell);
  // Whether a grid cell lies beyond the cell in its flow direction; always for a portal entry.
  static bool HaveSpaceToMove(const Board& board, const Cell& cell);

  // Neighbours seen along the cell's flow: down is where it flows, up where pieces come from.
  // Get returns the cell itself when the neighbour is off the grid (or the flow is not one of
  // the four straight directions); Have says whether it is on the grid (true for other flows).
  static Cell* GetUpLeftCell(const Board& board, Cell& cell);
  static Cell* GetDownLeftCell(const Board& board, Cell& cell);
  static Cell* GetLeftCell(const Board& board, Cell& cell);
  static Cell* GetUpRightCell(const Board& board, Cell& cell);
  static Cell* GetDownRightCell(const Board& board, Cell& cell);
  static Cell* GetRightCell(const Board& board, Cell& cell);
  static bool HaveUpLeftCell(const Board& board, const Cell& cell);
  static bool HaveDownLeftCell(const Board& board, const Cell& cell);
  static bool HaveLeftCell(const Board& board, const Cell& cell);
  static bool HaveUpRightCell(const Board& board, const Cell& cell);
  static bool HaveDownRightCell(const Board& board, const Cell& cell);
  static bool HaveRightCell(const Board& board, const Cell& cell);

  // Grid neighbours regardless of flow; null off the grid.
  static Cell* GetCellLeftByNoDir(const Board& board, int row, int col);
  static Cell* GetCellRightByNoDir(const Board& board, int row, int col);
  static Cell* GetCellUpByNoDir(const Board& board, int row, int col);
  static Cell* GetCellDownByNoDir(const Board& board, int row, int col);
  // The grid neighbour in any of the eight directions; null off the grid and for Mix.
  static Cell* GetCellInMaxMap(const Board& board, Direction direction, int row, int col);
  // The same, null outside the window.
  static Cell* GetCell(const Board& board, Direction direction, int row, int col);
  // The piece of the window neighbour in a straight direction; null outside or for others.
  static Element* GetElement(const Board& board, Direction direction, int row, int col);
  // The straight window neighbours, left, right, up, down, then shuffled.
  static std::vector<Cell*> GetCellAround4(const Board& board, int row, int col);
  static bool CellsIsNeighbor(const Cell& one, const Cell& two);
  static bool ElementsIsNeighbor(const Element& one, const Element& two);
  // Left, Right, Up or Down from one to two; Mix when they are not in line (or the same).
  static Direction GetDirToElements(const Element& one, const Element& two);

  // Areas.
  static bool CheckCellInCrrentArea(const Board& board, const Element& element);
  static bool CheckCellInNextArea(const Board& board, const Element& element);
  static bool CheckCellInCustomArea(const Board& board, const Element& element, int areaNum);

  // The spawner at the cell: null for no cell, a finished level or no spawner there.
  static const Creater* isCanRandom(const Board& board, const Cell* cell);
  // The code of the next piece for the cell; cell is null while the board is built.
  static int RandomCreateElement(const Board& board, const Cell* cell);
  // Every colour whose weight is not 0, ascending.
  static std::vector<int> RandomCreateElementList(const Board& board, const Cell* cell);
  // The most frequent free plain colour in the window; 1 with none.
  static int GetRandomColorInBoard(const Board& board);
  // Whether a blocked cell up the flow path comes before any live movable piece.
  static bool getHaveObjInThisCol(const Board& board, const Cell& cell);

  // Cells of the window, row by row, holding a free plain piece.
  static std::vector<Cell*> GetNormalCellList(const Board& board);
  // clist = GetNormalCellList; every neighbouring pair of it, in list order.
  static std::vector<TwoCellNear> GetTwoNormalCellNear(const Board& board, std::vector<Cell*>& clist);
  // Cells from row 0 and column 0 to the window's end holding an unblocked bomb.
  static std::vector<Cell*> GetBombCellList(const Board& board);
  // Ring k (1..circleNum) -> the window cells at Chebyshev distance k: top side left to right,
  // right side downward, bottom side right to left, left side upward.
  static std::map<int, std::vector<Cell*>> GetBombRemoveList(const Board& board, int row, int col,
                                                             int circleNum);

  // The icon of target number tarID (1-based slot); none for other numbers.
  static std::optional<engine::SpriteRef> GetPicture(int tarID);
  // The combo level's picture, 1 to 4; none otherwise.
  static std::optional<engine::SpriteRef> GetComboPicture(int ComboLevel);
};

}  // namespace game
