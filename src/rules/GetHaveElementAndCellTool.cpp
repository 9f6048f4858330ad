// Static board questions asked by the builder, the pieces and the rules.
#include "rules/GetHaveElementAndCellTool.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Creater.h"
#include "board/Element.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/types/ElementType.h"
#include "core/config/GeneralConfig.h"
#include "core/ui/UIType.h"
#include "engine/math/Random.h"
#include "rules/ProcessToolQueries.h"
#include "rules/RunningLevel.h"

namespace game {

namespace {

// Answers questions about the board without changing it: which cell lies where, what a spawner
// makes next, which pieces are free and which cells a blast ring covers. Neighbour lookups start
// from one of two sources: StepOf turns a board direction into a row and column step, and
// FlowOffsets does the same for a side seen along a cell's flow. GridCell then keeps the result on
// the grid, and InWindow narrows it to the current area where a caller wants that. Rows grow
// upward, so Down is row - 1. Piece draws combine the board's spawner list with the running
// level's colour weights.
struct Offset {
  int rows;
  int cols;
};

// Side of a neighbour seen along the flow.
enum class FlowSide { Left, Right, UpLeft, UpRight, DownLeft, DownRight };

// Offsets by flow (Down, Up, Left, Right) and side, in the order of FlowSide.
constexpr std::array<Offset, 6> kDownFlow = {{{0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}}};
// The down table turned by half a circle: both signs flip, so the left side of an upward flow is
// column + 1.
constexpr std::array<Offset, 6> kUpFlow = {{{0, 1}, {0, -1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}}};
// A quarter turn clockwise from the down table. Pieces come from column + 1 here, so UpLeft is {1,
// 1}: one row up for the left side, one column right for upstream.
constexpr std::array<Offset, 6> kLeftFlow = {{{1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
// The left table with both signs flipped. Each table must keep the order of FlowSide, because the
// enum value is used directly as the index.
constexpr std::array<Offset, 6> kRightFlow = {{{-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

// The flow arrives as an int and is read as a Direction. Diagonals and Mix have no table and give
// null, which both callers must handle before indexing.
const std::array<Offset, 6>* FlowOffsets(int flow) {
  switch (static_cast<Direction>(flow)) {
    case Direction::Down: return &kDownFlow;
    case Direction::Up: return &kUpFlow;
    case Direction::Left: return &kLeftFlow;
    case Direction::Right: return &kRightFlow;
    default: return nullptr;
  }
}

// The end bounds are exclusive here, while the window's are inclusive; mixing the two up shifts a
// search by one row or column.
bool OnGrid(const Board& board, int row, int col) {
  return row >= 0 && row < board.MaxRow && col >= 0 && col < board.MaxCol;
}

// Says nothing about the grid, so callers that go on to fetch a cell still use GridCell or their
// own null check.
bool InWindow(const Board& board, int row, int col) {
  return row >= board.levelRowStart && row <= board.levelRowEnd && col >= board.levelColStart &&
         col <= board.levelColEnd;
}

// The bounds test comes before CellAt, so callers may pass a position one step past an edge, such
// as row -1, and get null.
Cell* GridCell(const Board& board, int row, int col) {
  return OnGrid(board, row, col) ? board.CellAt(row, col) : nullptr;
}

// Falls back to the cell itself, so the result is not null but may equal the input. A caller that
// needs a real neighbour compares the two or asks HaveFlowNeighbour first.
Cell* FlowNeighbour(const Board& board, Cell& cell, FlowSide side) {
  const auto* offsets = FlowOffsets(cell.pathDirection());
  if (offsets == nullptr) return &cell;
  const Offset o = (*offsets)[static_cast<std::size_t>(side)];
  // For a cell at row 4, column 2 flowing left, UpLeft has the offset {1, 1} and leads to row 5,
  // column 3.
  Cell* next = GridCell(board, cell.row + o.rows, cell.col + o.cols);
  return next != nullptr ? next : &cell;
}

// Tests bounds alone and does not fetch the cell. For a flow without a table it returns true, and
// FlowNeighbour then hands back the cell itself.
bool HaveFlowNeighbour(const Board& board, const Cell& cell, FlowSide side) {
  const auto* offsets = FlowOffsets(cell.pathDirection());
  if (offsets == nullptr) return true;
  const Offset o = (*offsets)[static_cast<std::size_t>(side)];
  return OnGrid(board, cell.row + o.rows, cell.col + o.cols);
}

// The step of a board direction, or nothing for Mix and unknown values.
std::optional<Offset> StepOf(Direction direction) {
  // Diagonals add the two straight steps: LeftUp is {1, -1}, one row up and one column left.
  switch (direction) {
    case Direction::Left: return Offset{0, -1};
    case Direction::Right: return Offset{0, 1};
    case Direction::Up: return Offset{1, 0};
    case Direction::Down: return Offset{-1, 0};
    case Direction::LeftDown: return Offset{-1, -1};
    case Direction::LeftUp: return Offset{1, -1};
    case Direction::RightDown: return Offset{-1, 1};
    case Direction::RightUp: return Offset{1, 1};
    default: return std::nullopt;
  }
}

// An area is stored by its top left and bottom right corners, x being the column and y the row.
// Since rows grow upward, start.y is the larger row: start (0, 8) and end (5, 3) cover columns 0
// to 5 and rows 3 to 8. The index is not checked here, so callers do it first.
bool InArea(const Board& board, const Element& element, std::size_t areaIndex) {
  const Area& area = board.data.areaList[areaIndex];
  return element.col() >= area.start.x && element.col() <= area.end.x &&
         element.row() >= area.end.y && element.row() <= area.start.y;
}

// Also guards the colour counters in GetRandomColorInBoard, whose arrays end at
// StandardElementEnd.
bool IsPlain(int type) { return type >= StandardElementStart && type <= StandardElementEnd; }

// The rocket draw of the spawners: 0 makes a vertical, 1 a horizontal one.
int RandomRocket() { return engine::Random::Range(0, 2) == 0 ? 12 : 11; }

// The special piece of a spawner kind after a successful percent draw; 0 for none.
int SpecialPiece(int kind) {
  // Kinds without a case, 1 among them, give 0, and RandomCreateElement then draws a plain colour.
  // The upper bound of Range is exclusive, so Range(0, 2) is an even choice between two results.
  switch (kind) {
    case 2: return 10;
    case 3: return RandomRocket();
    case 4: return 13;
    case 5: return 14;
    case 6: return 21;
    case 7: return engine::Random::Range(0, 2) == 0 ? 10 : 21;
    case 8: return engine::Random::Range(0, 2) == 0 ? 10 : RandomRocket();
    case 9: return engine::Random::Range(0, 2) == 0 ? 10 : 13;
    case 10: return engine::Random::Range(0, 2) == 0 ? 14 : 21;
    case 11: {
      // One draw serves both comparisons, which splits it into about 33, 33 and 34 percent.
      // Drawing again for the second test would change the shares.
      const float r2 = engine::Random::value();
      if (r2 < 0.33f) return 10;
      return r2 < 0.66f ? RandomRocket() : 13;
    }
    case 12: {
      const float r2 = engine::Random::value();
      if (r2 < 0.33f) return 21;
      return r2 < 0.66f ? RandomRocket() : 13;
    }
    case 13: return 52;
    default: return 0;
  }
}

// Colour i + 1 drawn by the weights; a negative weight counts as 0, and 1 comes back when
// nothing has weight.
int DrawColour(const std::vector<int32_t>& weights) {
  // Summed in 64 bits so that adding weights cannot overflow, but the draw below is over int, so
  // the positive weights must total less than the int maximum.
  long long total = 0;
  for (int32_t w : weights) total += w > 0 ? w : 0;
  if (total <= 0) return 1;
  // Draws 1 to total inclusive. With weights {3, 0, -2, 5} the total is 8: a draw of 3 stops at
  // the first entry and gives colour 1, while 4 runs on to the last and gives colour 4.
  const int a = engine::Random::Range(1, static_cast<int>(total) + 1);
  long long running = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    running += weights[i] > 0 ? weights[i] : 0;
    if (running >= a) return static_cast<int>(i) + 1;
  }
  // With a positive total the loop has already returned, because running ends equal to total and
  // the draw is not above it.
  return 1;
}

// Looks up with find, so asking for an unknown code does not add an entry. None comes back both
// for a missing code and for one listed without a picture.
std::optional<engine::SpriteRef> ElementPicture(int code) {
  const auto found = GeneralConfig::ElementPictures.find(code);
  return found != GeneralConfig::ElementPictures.end() ? found->second : std::nullopt;
}

std::optional<engine::SpriteRef> UIPicture(UIType type) {
  const auto found = GeneralConfig::UIPictures.find(type);
  return found != GeneralConfig::UIPictures.end() ? found->second : std::nullopt;
}

}  // namespace

// Decided by the flags alone. The link itself is not looked at, so the result of GetPreviousCell
// still needs a null check.
bool GetHaveElementAndCellTool::HavePreviousCell(const Board&, const Cell& cell) {
  return !cell.isHead && !cell.empty;
}

Cell* GetHaveElementAndCellTool::GetPreviousCell(const Board&, const Cell& cell) {
  return cell.PreCell.get();
}

// A cell that is neither a tail nor empty is expected to have a link. One without it is logged and
// treated as the end of its path.
bool GetHaveElementAndCellTool::HaveNextCell(const Board&, const Cell& cell) {
  if (cell.isTail || cell.empty) return false;
  if (cell.NextCell) return true;
  DebugUtils::Log(DebugType::Battle, "Cell row : " + std::to_string(cell.row) + "  col : " +
                                         std::to_string(cell.col) + " 路径没有下一个！");
  return false;
}

Cell* GetHaveElementAndCellTool::GetNextCell(const Board&, const Cell& cell) {
  return cell.NextCell.get();
}

// A portal entry passes first, because its next cell need not be a neighbour and the edge tests
// would say nothing about it. Flows other than Left, Right and Up are measured as Down, which
// needs a row below.
bool GetHaveElementAndCellTool::HaveSpaceToMove(const Board& board, const Cell& cell) {
  if (cell.isPortalEnter) return true;
  switch (static_cast<Direction>(cell.pathDirection())) {
    case Direction::Left: return cell.col > 0;
    case Direction::Right: return cell.col < board.MaxCol - 1;
    case Direction::Up: return cell.row < board.MaxRow - 1;
    default: return cell.row > 0;
  }
}

// The six getters and six Have tests differ only in the side they pass on; the turning with the
// flow happens in the offset tables.
Cell* GetHaveElementAndCellTool::GetUpLeftCell(const Board& board, Cell& cell) {
  return FlowNeighbour(board, cell, FlowSide::UpLeft);
}
Cell* GetHaveElementAndCellTool::GetDownLeftCell(const Board& board, Cell& cell) {
  return FlowNeighbour(board, cell, FlowSide::DownLeft);
}
Cell* GetHaveElementAndCellTool::GetLeftCell(const Board& board, Cell& cell) {
  return FlowNeighbour(board, cell, FlowSide::Left);
}
Cell* GetHaveElementAndCellTool::GetUpRightCell(const Board& board, Cell& cell) {
  return FlowNeighbour(board, cell, FlowSide::UpRight);
}
Cell* GetHaveElementAndCellTool::GetDownRightCell(const Board& board, Cell& cell) {
  return FlowNeighbour(board, cell, FlowSide::DownRight);
}
Cell* GetHaveElementAndCellTool::GetRightCell(const Board& board, Cell& cell) {
  return FlowNeighbour(board, cell, FlowSide::Right);
}
bool GetHaveElementAndCellTool::HaveUpLeftCell(const Board& board, const Cell& cell) {
  return HaveFlowNeighbour(board, cell, FlowSide::UpLeft);
}
bool GetHaveElementAndCellTool::HaveDownLeftCell(const Board& board, const Cell& cell) {
  return HaveFlowNeighbour(board, cell, FlowSide::DownLeft);
}
bool GetHaveElementAndCellTool::HaveLeftCell(const Board& board, const Cell& cell) {
  return HaveFlowNeighbour(board, cell, FlowSide::Left);
}
bool GetHaveElementAndCellTool::HaveUpRightCell(const Board& board, const Cell& cell) {
  return HaveFlowNeighbour(board, cell, FlowSide::UpRight);
}
bool GetHaveElementAndCellTool::HaveDownRightCell(const Board& board, const Cell& cell) {
  return HaveFlowNeighbour(board, cell, FlowSide::DownRight);
}
bool GetHaveElementAndCellTool::HaveRightCell(const Board& board, const Cell& cell) {
  return HaveFlowNeighbour(board, cell, FlowSide::Right);
}

Cell* GetHaveElementAndCellTool::GetCellLeftByNoDir(const Board& board, int row, int col) {
  return GetCellInMaxMap(board, Direction::Left, row, col);
}
Cell* GetHaveElementAndCellTool::GetCellRightByNoDir(const Board& board, int row, int col) {
  return GetCellInMaxMap(board, Direction::Right, row, col);
}
Cell* GetHaveElementAndCellTool::GetCellUpByNoDir(const Board& board, int row, int col) {
  return GetCellInMaxMap(board, Direction::Up, row, col);
}
Cell* GetHaveElementAndCellTool::GetCellDownByNoDir(const Board& board, int row, int col) {
  return GetCellInMaxMap(board, Direction::Down, row, col);
}

// Works on the whole grid, so it can return cells outside the current area. Use GetCell where the
// move or hit must stay inside the window.
Cell* GetHaveElementAndCellTool::GetCellInMaxMap(const Board& board, Direction direction, int row,
                                                 int col) {
  const std::optional<Offset> step = StepOf(direction);
  if (!step) return nullptr;
  return GridCell(board, row + step->rows, col + step->cols);
}

// The window is tested on the target, not on the starting position, so a start just outside the
// window can still find a cell inside it.
Cell* GetHaveElementAndCellTool::GetCell(const Board& board, Direction direction, int row, int col) {
  const std::optional<Offset> step = StepOf(direction);
  if (!step || !InWindow(board, row + step->rows, col + step->cols)) return nullptr;
  return GridCell(board, row + step->rows, col + step->cols);
}

Element* GetHaveElementAndCellTool::GetElement(const Board& board, Direction direction, int row,
                                               int col) {
  // StepOf also accepts diagonals, so they are turned away here before the lookup.
  switch (direction) {
    case Direction::Left:
    case Direction::Right:
    case Direction::Up:
    case Direction::Down: break;
    default: return nullptr;
  }
  Cell* next = GetCell(board, direction, row, col);
  return next != nullptr ? next->element() : nullptr;
}

// Holds two to four cells for a position inside a window at least two cells wide and high, fewer
// at its edges. The shuffle means callers cannot rely on which side comes first.
std::vector<Cell*> GetHaveElementAndCellTool::GetCellAround4(const Board& board, int row, int col) {
  std::vector<Cell*> around;
  for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
    if (Cell* next = GetCell(board, d, row, col)) around.push_back(next);
  }
  return ProcessToolQueries::ListRandom(around);
}

// Exactly one step along one axis: (2, 3) and (2, 4) are neighbours, while (2, 3) and (3, 4), or a
// cell and itself, are not. Path links and portals play no part.
bool GetHaveElementAndCellTool::CellsIsNeighbor(const Cell& one, const Cell& two) {
  return (one.row == two.row && std::abs(one.col - two.col) == 1) ||
         (one.col == two.col && std::abs(one.row - two.row) == 1);
}

bool GetHaveElementAndCellTool::ElementsIsNeighbor(const Element& one, const Element& two) {
  return (one.row() == two.row() && std::abs(one.col() - two.col()) == 1) ||
         (one.col() == two.col() && std::abs(one.row() - two.row()) == 1);
}

// Gives a direction at any distance, not just for neighbours. Two pieces on the same spot fail
// both column tests and fall through to Mix.
Direction GetHaveElementAndCellTool::GetDirToElements(const Element& one, const Element& two) {
  if (one.row() == two.row()) {
    if (two.col() < one.col()) return Direction::Left;
    if (two.col() > one.col()) return Direction::Right;
  } else if (one.col() == two.col()) {
    return two.row() < one.row() ? Direction::Down : Direction::Up;
  }
  return Direction::Mix;
}

bool GetHaveElementAndCellTool::CheckCellInCrrentArea(const Board& board, const Element& element) {
  return InWindow(board, element.row(), element.col());
}

bool GetHaveElementAndCellTool::CheckCellInNextArea(const Board& board, const Element& element) {
  const std::size_t next = static_cast<std::size_t>(board.currArea) + 1;
  // The negative test is needed on its own: a currArea of -1 wraps to 0 when one is added in the
  // unsigned type, and would otherwise pass as a valid index.
  if (board.currArea < 0 || next >= board.data.areaList.size()) return false;
  if (!InArea(board, element, next)) return false;
  DebugUtils::Log(DebugType::Other,
                  std::to_string(element.row()) + "      " + std::to_string(element.col()) +
                      "      is next");
  return true;
}

bool GetHaveElementAndCellTool::CheckCellInCustomArea(const Board& board, const Element& element,
                                                      int areaNum) {
  // Negative numbers are refused before the cast, which would turn them into huge indexes.
  if (areaNum < 0 || static_cast<std::size_t>(areaNum) >= board.data.areaList.size()) return false;
  return InArea(board, element, static_cast<std::size_t>(areaNum));
}

// The pointer leads into the board's own spawner list, so it holds only as long as that list is
// unchanged. If two spawners share a position, the earlier one in the list wins.
const Creater* GetHaveElementAndCellTool::isCanRandom(const Board& board, const Cell* cell) {
  if (cell == nullptr) return nullptr;
  if (const RunningLevel* logic = RunningLevel::Instance(); logic != nullptr && logic->isFinish) {
    return nullptr;
  }
  for (const Creater& creater : board.data.createrList) {
    if (creater.p.x == cell->col && creater.p.y == cell->row) return &creater;
  }
  return nullptr;
}

// Tries three sources in order: the spawner's piece 22, the spawner's special piece, then a plain
// colour. A null cell or a finished level yields no spawner and goes straight to the colour.
int GetHaveElementAndCellTool::RandomCreateElement(const Board& board, const Cell* cell) {
  const RunningLevel* logic = RunningLevel::Instance();
  if (const Creater* creater = isCanRandom(board, cell)) {
    // At most one such piece is made while the board counts none: JewelNum must be 0, the level
    // must allow it and its target must still be open. This comes before the percent draw, so
    // probability has no say in it.
    if (logic != nullptr && logic->canDropJewel && creater->index == 1 && board.JewelNum == 0 &&
        !ProcessToolQueries::isCollectFinish(22)) {
      return 22;
    }
    const float r = engine::Random::value();
    // The probability is in percent: 25 passes for draws below 0.25, and 0 does not pass at all.
    if (r < static_cast<float>(creater->probability) / 100.0f) {
      if (const int special = SpecialPiece(creater->index); special != 0) return special;
    }
  }
  // Without a running level the weights are empty, and DrawColour then answers 1.
  return DrawColour(logic != nullptr ? logic->probabilityList : std::vector<int32_t>{});
}

// A colour is its index plus one, so weights {2, 0, 5} give {1, 3}. The list is empty without a
// running level.
std::vector<int> GetHaveElementAndCellTool::RandomCreateElementList(const Board&, const Cell*) {
  std::vector<int> colours;
  const RunningLevel* logic = RunningLevel::Instance();
  if (logic == nullptr) return colours;
  for (std::size_t i = 0; i < logic->probabilityList.size(); ++i) {
    if (logic->probabilityList[i] != 0) colours.push_back(static_cast<int>(i) + 1);
  }
  return colours;
}

// Counts each colour over the window and notes the order in which colours first appear, then picks
// the highest count. That order settles ties, so changing the scan from row by row would change
// results.
int GetHaveElementAndCellTool::GetRandomColorInBoard(const Board& board) {
  std::array<int, StandardElementEnd + 1> counts{};
  std::array<int, StandardElementEnd + 1> firstSeen{};
  int scanned = 0;
  for (int row = board.levelRowStart; row <= board.levelRowEnd; ++row) {
    for (int col = board.levelColStart; col <= board.levelColEnd; ++col) {
      const Cell* cell = GridCell(board, row, col);
      if (cell == nullptr || cell->empty) continue;
      const Element* piece = cell->element();
      if (piece == nullptr || piece->moving() || !IsPlain(piece->type())) continue;
      // A blocked piece is skipped unless a bramble is on it; pieces under brambles still count
      // towards their colour.
      if (cell->Blocked() && !cell->HaveBramble()) continue;
      const auto colour = static_cast<std::size_t>(piece->type());
      // The old count is 0 at the first sighting only, so scanned numbers the colours, not the
      // cells: the first colour met gets 1, the next new one 2.
      if (counts[colour]++ == 0) firstSeen[colour] = ++scanned;
    }
  }
  // Starting from 1 is harmless when colour 1 is absent: its count is 0, so the first colour
  // present beats it. If colours 2 and 5 both count 4 and were first seen first and third, 2 leads
  // until 5 ties and wins with 3 over 1.
  int best = 1;
  for (int colour = StandardElementStart; colour <= StandardElementEnd; ++colour) {
    const auto c = static_cast<std::size_t>(colour);
    const auto b = static_cast<std::size_t>(best);
    if (counts[c] == 0) continue;
    // On equal counts the colour met later in the scan wins.
    if (counts[c] > counts[b] || (counts[c] == counts[b] && firstSeen[c] > firstSeen[b])) best = colour;
  }
  return best;
}

// Walks upstream link by link, without judging the starting cell. The first live piece in an open
// cell ends it with false, a blocked cell with true; empty cells and pieces already removed are
// passed over.
bool GetHaveElementAndCellTool::getHaveObjInThisCol(const Board& board, const Cell& cell) {
  const Cell* current = &cell;
  // A well-formed path ends at a head; the bound keeps a looped path from spinning.
  for (int steps = board.MaxRow * board.MaxCol; steps >= 0; --steps) {
    if (current->isHead || current->empty) return false;
    const Cell* previous = current->PreCell.get();
    if (previous == nullptr) return false;
    current = previous;
    if (current->isTopElementClear() && current->element() != nullptr && !current->Blocked()) {
      if (!current->element()->removed) return false;
    } else if (current->Blocked()) {
      return true;
    }
  }
  return false;
}

// The combined test leaves pieces that can be changed or matched at once: at rest, not being
// removed, of a plain colour and in an unblocked cell.
std::vector<Cell*> GetHaveElementAndCellTool::GetNormalCellList(const Board& board) {
  std::vector<Cell*> cells;
  for (int row = board.levelRowStart; row <= board.levelRowEnd; ++row) {
    for (int col = board.levelColStart; col <= board.levelColEnd; ++col) {
      Cell* cell = GridCell(board, row, col);
      if (cell == nullptr) continue;
      const Element* piece = cell->element();
      if (piece == nullptr || piece->moving() || piece->removed || !IsPlain(piece->type())) continue;
      if (!cell->Blocked()) cells.push_back(cell);
    }
  }
  return cells;
}

// The inner index starts after the outer one, so a pair appears once and a cell is not paired with
// itself. The cost is quadratic: 60 cells take 1770 comparisons. clist is overwritten, not
// appended to.
std::vector<TwoCellNear> GetHaveElementAndCellTool::GetTwoNormalCellNear(const Board& board,
                                                                         std::vector<Cell*>& clist) {
  clist = GetNormalCellList(board);
  std::vector<TwoCellNear> pairs;
  for (std::size_t i = 0; i < clist.size(); ++i) {
    for (std::size_t j = i + 1; j < clist.size(); ++j) {
      if (CellsIsNeighbor(*clist[i], *clist[j])) pairs.emplace_back(clist[i], clist[j]);
    }
  }
  return pairs;
}

// Moving and removed pieces are not filtered out, unlike in GetNormalCellList, so a caller that
// needs a resting bomb must check for that.
std::vector<Cell*> GetHaveElementAndCellTool::GetBombCellList(const Board& board) {
  std::vector<Cell*> cells;
  for (int row = 0; row <= board.levelRowEnd; ++row) {
    for (int col = 0; col <= board.levelColEnd; ++col) {
      Cell* cell = GridCell(board, row, col);
      if (cell == nullptr || cell->element() == nullptr || cell->Blocked()) continue;
      const int type = cell->element()->type();
      if (type >= 10 && type <= 14) cells.push_back(cell);
    }
  }
  return cells;
}

// Builds each ring from four sides, with every corner given to one side so that no cell is listed
// twice. The centre is not included, and a circleNum below 1 gives an empty map.
std::map<int, std::vector<Cell*>> GetHaveElementAndCellTool::GetBombRemoveList(const Board& board,
                                                                               int row, int col,
                                                                               int circleNum) {
  std::map<int, std::vector<Cell*>> rings;
  auto rowInWindow = [&](int r) { return r >= board.levelRowStart && r <= board.levelRowEnd; };
  auto colInWindow = [&](int c) { return c >= board.levelColStart && c <= board.levelColEnd; };
  for (int k = 1; k <= circleNum; ++k) {
    // Creates the entry even if the whole ring lies outside the window, so every key from 1 to
    // circleNum exists.
    std::vector<Cell*>& ring = rings[k];
    auto take = [&](int r, int c) {
      if (!InWindow(board, r, c)) return;
      if (Cell* cell = GridCell(board, r, c)) ring.push_back(cell);
    };
    // The side tests skip a whole line at once; take still checks each cell, because a line can
    // run past the window's corners. For k = 2 the four sides hold 5, 4, 4 and 3 cells, 16 in all.
    if (rowInWindow(row + k)) {
      for (int c = col - k; c <= col + k; ++c) take(row + k, c);
    }
    if (colInWindow(col + k)) {
      for (int r = row + k - 1; r >= row - k; --r) take(r, col + k);
    }
    if (rowInWindow(row - k)) {
      for (int c = col + k - 1; c >= col - k; --c) take(row - k, c);
    }
    if (colInWindow(col - k)) {
      for (int r = row - k + 1; r <= row + k - 1; ++r) take(r, col - k);
    }
  }
  return rings;
}

// Slots 1 to 7 are element codes themselves. The later slots need this table, because their
// numbers differ from the element codes they show: slot 8, for one, takes a UI picture.
std::optional<engine::SpriteRef> GetHaveElementAndCellTool::GetPicture(int tarID) {
  if (tarID >= 1 && tarID <= 7) return ElementPicture(tarID);
  switch (tarID) {
    case 8: return UIPicture(UIType::Vase);
    case 9: return ElementPicture(600);
    case 10: return ElementPicture(23);
    case 11: return ElementPicture(22);
    case 12: return ElementPicture(41);
    case 13: return ElementPicture(81);
    case 14: return ElementPicture(24);
    default: return std::nullopt;
  }
}

std::optional<engine::SpriteRef> GetHaveElementAndCellTool::GetComboPicture(int ComboLevel) {
  switch (ComboLevel) {
    case 1: return UIPicture(UIType::ComboLevel1);
    case 2: return UIPicture(UIType::ComboLevel2);
    case 3: return UIPicture(UIType::ComboLevel3);
    case 4: return UIPicture(UIType::ComboLevel4);
    default: return std::nullopt;
  }
}

}  // namespace game
