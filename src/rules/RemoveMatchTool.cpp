// The match rule of the board and its dry run.
#include "rules/RemoveMatchTool.h"

#include <algorithm>
#include <optional>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementType.h"
#include "rules/ProcessTool.h"
#include "rules/RemoveCheckInfo.h"

namespace game {

namespace {

constexpr int kRunReach = 4;  // cells a run walks on each side of its piece

struct Bounds {
  int rowLow = 0;
  int rowHigh = 0;
  int colLow = 0;
  int colHigh = 0;

  bool HoldsRow(int row) const { return row >= rowLow && row <= rowHigh; }
  bool HoldsCol(int col) const { return col >= colLow && col <= colHigh; }
};

Bounds BoundsOf(const Board& board, bool isAllArea) {
  if (isAllArea) return {0, board.MaxRow - 1, 0, board.MaxCol - 1};
  return {board.levelRowStart, board.levelRowEnd, board.levelColStart, board.levelColEnd};
}

bool IsPlainColour(int color) {
  return color >= StandardElementStart && color <= StandardElementEnd;
}

bool OutOfPlay(const Element& piece) { return piece.removed || piece.isWaitForMatch; }

// The piece of the cell when it carries a run of this colour on; null where the run stops.
Element* RunPiece(const Board& board, int row, int col, int color) {
  const Cell* cell = board.CellAt(row, col);
  if (cell == nullptr || cell->HaveHoney()) return nullptr;
  Element* piece = cell->element();
  if (piece == nullptr || piece->color == -1 || piece->color != color || OutOfPlay(*piece)) {
    return nullptr;
  }
  return piece;
}

// Walks from the piece in one direction, appending pieces until the run stops.
void Walk(const Board& board, const Element& start, const Bounds& bounds, int rowStep, int colStep,
          std::vector<Element*>& run) {
  for (int k = 1; k <= kRunReach; ++k) {
    const int row = start.row() + rowStep * k;
    const int col = start.col() + colStep * k;
    if (!bounds.HoldsRow(row) || !bounds.HoldsCol(col)) return;
    Element* piece = RunPiece(board, row, col, start.color);
    if (piece == nullptr) return;
    run.push_back(piece);
  }
}

bool StartsRun(const Element& piece) { return IsPlainColour(piece.color) && !OutOfPlay(piece); }

// A square partner: a live piece of the colour in a cell that is open or closed only by bramble.
Element* SquarePiece(const Board& board, const Bounds& bounds, int row, int col, int color) {
  if (!bounds.HoldsRow(row) || !bounds.HoldsCol(col)) return nullptr;
  const Cell* cell = board.CellAt(row, col);
  if (cell == nullptr) return nullptr;
  Element* piece = cell->element();
  if (piece == nullptr || piece->color != color || OutOfPlay(*piece)) return nullptr;
  if (cell->Blocked() && !cell->HaveBramble()) return nullptr;
  return piece;
}

RemoveCheckInfo::ElementList Handles(const std::vector<Element*>& pieces) {
  return RemoveCheckInfo::ElementList(pieces.begin(), pieces.end());
}

std::vector<Element*> Joined(std::vector<Element*> first, const std::vector<Element*>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return ProcessTool::DelReapet(first);
}

}  // namespace

int RemoveMatchTool::RemoveMatch(Board& board, Element* piece, bool fakeMove) {
  return Match(board, piece, fakeMove);
}

// Acting on a match is not built yet: nothing is matched, so nothing is removed.
int RemoveMatchTool::Match(Board& board, Element* piece, bool fakeMove) {
  (void)board;
  (void)piece;
  (void)fakeMove;
  return static_cast<int>(ElementType::None);
}

std::vector<Element*> RemoveMatchTool::CalVertical(Board& board, Element& piece, bool isAllArea) {
  std::vector<Element*> run;
  if (!StartsRun(piece)) return run;
  const Bounds bounds = BoundsOf(board, isAllArea);
  Walk(board, piece, bounds, +1, 0, run);
  run.push_back(&piece);
  Walk(board, piece, bounds, -1, 0, run);
  // Short runs read from the top row down; longer ones keep the order they were walked in.
  if (run.size() == 2 || run.size() == 3) {
    std::sort(run.begin(), run.end(),
              [](const Element* a, const Element* b) { return a->row() > b->row(); });
  }
  return run;
}

std::vector<Element*> RemoveMatchTool::CalHorizontal(Board& board, Element& piece,
                                                     bool isAllArea) {
  std::vector<Element*> run;
  if (!StartsRun(piece)) return run;
  const Bounds bounds = BoundsOf(board, isAllArea);
  Walk(board, piece, bounds, 0, -1, run);
  run.push_back(&piece);
  Walk(board, piece, bounds, 0, +1, run);
  return run;
}

std::vector<Element*> RemoveMatchTool::FindFlyBomb(Board& board, Element& piece, bool isAllArea) {
  const Bounds bounds = BoundsOf(board, isAllArea);
  const int row = piece.row();
  const int col = piece.col();
  const int color = piece.color;
  // Above + left, above + right, below + left, below + right.
  constexpr int kSquares[4][2] = {{+1, -1}, {+1, +1}, {-1, -1}, {-1, +1}};
  for (const auto& square : kSquares) {
    const int dr = square[0];
    const int dc = square[1];
    Element* inColumn = SquarePiece(board, bounds, row + dr, col, color);
    Element* inRow = SquarePiece(board, bounds, row, col + dc, color);
    Element* diagonal = SquarePiece(board, bounds, row + dr, col + dc, color);
    if (inColumn != nullptr && inRow != nullptr && diagonal != nullptr) {
      return {inColumn, inRow, diagonal};
    }
  }
  return {};
}

std::shared_ptr<RemoveCheckInfo> RemoveMatchTool::RemoveMatchCheck(Board& board, Element& piece,
                                                                   bool isAllArea) {
  const std::vector<Element*> vertical = CalVertical(board, piece, isAllArea);
  const std::vector<Element*> horizontal = CalHorizontal(board, piece, isAllArea);
  std::vector<Element*> square = FindFlyBomb(board, piece, isAllArea);
  square.push_back(&piece);
  const std::size_t v = vertical.size();
  const std::size_t h = horizontal.size();
  const bool hasSquare = square.size() > 1;

  int type = static_cast<int>(ElementType::None);
  std::optional<std::vector<Element*>> list;
  if (v <= 2 && h <= 2 && !hasSquare) {
    // no match
  } else if (v >= 5 || h >= 5) {
    type = static_cast<int>(ElementType::ColorBomb);
    list = v >= 5 ? vertical : horizontal;
  } else if ((v >= 3 && h == 3) || (h >= 3 && v == 3)) {
    type = static_cast<int>(ElementType::AreaBomb);
    list = Joined(horizontal, vertical);
  } else if (h == 4) {
    type = static_cast<int>(ElementType::VerticalBomb);
    list = horizontal;
  } else if (v == 4) {
    type = static_cast<int>(ElementType::HorizontalBomb);
    list = vertical;
  } else if (hasSquare) {
    type = static_cast<int>(ElementType::FlyBomb);
    list = Joined(Joined(square, vertical), horizontal);
  } else if (v == 3) {
    type = static_cast<int>(ElementType::Standard_0);
    list = vertical;
  } else if (h == 3) {
    type = static_cast<int>(ElementType::Standard_0);
    list = horizontal;
  }
  std::optional<RemoveCheckInfo::ElementList> handles;
  if (list) handles = Handles(*list);
  return std::make_shared<RemoveCheckInfo>(type, std::move(handles), &board, &piece);
}

}  // namespace game
