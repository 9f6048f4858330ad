// One board (map) of the running level: its grid of cells with their pieces, the flow paths,
// spawners, portals, belts and cat paths, the playable window and the count of running moves.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "board/BoardTemplates.h"
#include "core/types/ElementType.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/render/Material.h"
#include "engine/math/Vector2.h"

namespace game {

class Cell;
class Element;

class Board : public engine::Component {
 public:
  // Design size of the largest board in pixels: 11 by 9 cells of 78.
  static constexpr int BoardWidth = 858;
  static constexpr int BoardHeight = 702;
  static constexpr float CellSize = 0.78f;

  // Parent of every cell, piece, marker and frame piece; its local position is the anchor of
  // the current area.
  engine::Handle<engine::GameObject> container;
  std::string CellPrefab{BoardTemplates::kCellPath};  // template of one cell
  engine::Handle<engine::GameObject> bg1;
  engine::Handle<engine::GameObject> bg2;
  // The grid, [row][col]; row 0 is the bottom row.
  std::vector<std::vector<engine::Handle<Cell>>> cells;
  // The playable window (the current area), inclusive.
  int levelRowStart = 0;
  int levelRowEnd = 8;
  int levelColStart = 0;
  int levelColEnd = 10;
  int MaxRow = 9;
  int MaxCol = 11;
  int BoardIndex = 0;
  // Local position of the centre of cell (0, 0) in the container.
  float offsetx = 0.0f;
  float offsety = 0.0f;
  bool switching = false;
  int moveCount = 0;
  int currArea = 0;
  int moveStep = 0;
  std::chrono::system_clock::time_point lastMoveTime = std::chrono::system_clock::time_point::max();
  engine::Handle<Element> currentDragElem;
  engine::Handle<Element> currentTouchElem;
  bool canCheckAreaChange = false;
  bool canCheckMapChange = false;
  bool MoveToJewel = false;
  // While Create lays out the level file's pieces (whose clouds the file's target already counts).
  bool layingOut = false;
  int JewelNum = 0;
  BoardData data;
  // Cat path number -> the fish at the head of that path.
  std::map<int, engine::Handle<Element>> FishCellDic;
  // Belt or cat path number -> its cells in path order.
  std::map<int, std::vector<engine::Handle<Cell>>> transporterCellDic;
  std::map<int, std::vector<engine::Handle<Cell>>> catCellDic;
  std::vector<engine::Handle<engine::Material>> transMatList;
  int lastMoveCount = 0;
  engine::Handle<engine::GameObject> TapEffect;
  // The head cell of every flow path, in the order of the paths.
  std::vector<engine::Handle<Cell>> HeadCellCollect;
  // The plain colours of the level with a weight above 0, ascending.
  std::vector<int> colorList;
  // Area index -> the container's local position that centres that area.
  std::map<int, engine::Vector2> AreaPosDic;

  // Running piece moves, animations and timers; the board is settled only at 0. Every change
  // turns player input off and restarts the level controller's idle timers.
  int movingCount() const { return _MovingCount; }
  void SetmovingCount(int value);

  // Builds the whole board from entry currMap of the level's boards.
  void Create(int currMap);
  // Destroys everything under the container (cells, pieces, markers) and goes back to the first
  // area, so that Create can build the board again.
  void Reset();
  // Re-colours the plain pieces of the window so that none stands in a match.
  void RefreshBoard();
  // Turns one random free plain piece of the window into a bomb of that kind.
  void RandomOneCellToCreateCustomElement(int type);
  // The cell step of Create: its look, its layers and its piece.
  void InitOneElement(int row, int col, int fblag);
  // The frame pieces drawn around one cell.
  void CreateMapBoard(int row, int col);

  // The cell at (row, col), or null off the grid. Inline: the match and drop checks ask it
  // for every neighbour they look at.
  Cell* CellAt(int row, int col) const {
    if (row < 0 || col < 0 || row >= static_cast<int>(cells.size())) return nullptr;
    const auto& line = cells[static_cast<std::size_t>(row)];
    if (col >= static_cast<int>(line.size())) return nullptr;
    return line[static_cast<std::size_t>(col)].get();
  }

 private:
  void LinkFlowPaths();
  void PlaceSpawnerMarkers();
  void PlaceJewelExits();
  void MarkPortals(Cell& cell);
  void BuildTransporters();
  void BuildCatPaths();
  // Turns the cell's piece into the fish or the cat of a cat path; null without a piece.
  Element* TurnPiece(Cell& cell, ElementType kind);
  // The belt or cat path piece for a cell flowing d after a cell flowing p (none for a turn back).
  void LayPathPiece(Cell& cell, int d, int p, ElementType straightKind, ElementType cornerKind,
                    bool isAnim);
  // Sets the piece up again with the colours of colorList, in a shuffled order, until the dry
  // run over the whole grid finds no match; the last colour tried stays when all match.
  void Recolour(Element& piece);

  int _MovingCount = 0;
};

// The transform of the board's piece container (what the board's effects are parented to);
// null without a board or a container.
engine::Transform* ContainerOf(const Board* board);
inline engine::Transform* ContainerOf(const Board& board) { return ContainerOf(&board); }

}  // namespace game
