// The match rule of the board and its dry run.
#include "rules/RemoveMatchTool.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "board/Board.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/CreateOneMoveToBomb.h"
#include "board/messages/MixElement.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/RemoveElementListToBombMessage.h"
#include "core/app/ActionUpdate.h"
#include "core/types/ElementType.h"
#include "core/app/ExtendMethod.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "rules/BoardStep.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/ProcessToolQueries.h"
#include "rules/RemoveCheckInfo.h"
#include "rules/RunningLevel.h"

namespace game {

namespace {

// Finds lines and two-by-two squares of one colour around a piece, grades the shape and posts the
// messages that clear it or turn it into a bomb. CalVertical, CalHorizontal and FindFlyBomb only
// collect pieces; RemoveMatchCheck rates what they find without touching the board, and Match acts
// on it. Match may first hand over to a better placed member of the group, or park the group in
// WaitForGroup, which calls Match again later. The waiting and moving flags keep a later Match
// from starting at a piece already spoken for.
constexpr int kRunReach = 4;  // cells a run walks on each side of its piece
constexpr std::size_t kLongestRun = 2 * kRunReach + 1;  // reserved up front: one allocation a run

// Both ends are inclusive: a whole board with MaxRow 9 gives rows 0 to 8, and the level's own area
// includes its end row and column.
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

// Moving pieces are not ruled out here and still count in runs and squares, which is why Match
// looks for movers before it clears a group.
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
  // Starts at 1 because the caller adds the start piece itself, and returns at the first gap so
  // the run stays unbroken.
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

// The first list arrives as a copy, so callers keep their runs intact. A row and a column of three
// that share the tested piece join to 5 pieces, not 6.
std::vector<Element*> Joined(std::vector<Element*> first, const std::vector<Element*>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return ProcessToolQueries::DelReapet(first);
}

// Match compares outcomes with >, so the numeric order of these enum values is the ranking of the
// shapes.
constexpr int kNone = static_cast<int>(ElementType::None);
constexpr int kPlainMatch = static_cast<int>(ElementType::Standard_0);
constexpr int kFlyBomb = static_cast<int>(ElementType::FlyBomb);
constexpr int kHorizontalBomb = static_cast<int>(ElementType::HorizontalBomb);
constexpr int kVerticalBomb = static_cast<int>(ElementType::VerticalBomb);
constexpr int kAreaBomb = static_cast<int>(ElementType::AreaBomb);
constexpr int kColorBomb = static_cast<int>(ElementType::ColorBomb);
constexpr int kJewel = static_cast<int>(ElementType::Jewel);

constexpr float kMatchDelay = 0.2f;  // removal delay of a matched piece
constexpr float kBombDelay = 0.1f;   // delay of the entry that becomes a rocket, area, colour bomb
constexpr float kMixLead = 0.2f;     // the merge effect shows this long before the pieces land
constexpr int kFlyingOrder = 14;     // sorting order of a piece flying into its bomb

bool OnGrass(const std::vector<Element*>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(), [](const Element* e) {
    const Cell* cell = e->OwnCell();
    return cell != nullptr && cell->isHavaGrass;
  });
}

// A matched piece that is not the bomb's: removed after flying into the bomb cell.
ElementRemoveInfo FlyingEntry(Element& piece, bool grassFlag, bool raise) {
  // Match refuses to start at a moving piece, so the flag keeps this one from being matched again
  // while its removal is pending.
  piece.SetMoving(true);
  if (raise) {
    if (engine::SpriteRenderer* picture = piece.ImgRenderer()) {
      picture->SetSortingOrder(kFlyingOrder);
    }
  }
  return ElementRemoveInfo(piece.OwnCell(), false, false, grassFlag, kMatchDelay);
}

// Waits while a piece of the group is still moving, then runs the rule for the piece again.
void WaitForGroup(Board& board, Element& piece, const std::vector<Element*>& group) {
  UpdateManager* loop = UpdateManager::Instance();
  // Leaves before any flag is set; with no update to run, nothing would clear isWaitForMatch
  // again.
  if (loop == nullptr) return;
  // The update outlives this call, so it holds handles and a copied colour; a piece may be
  // destroyed while the group waits.
  std::vector<engine::Handle<Element>> members(group.begin(), group.end());
  std::vector<engine::Handle<Cell>> cells;
  for (Element* e : group) {
    e->isWaitForMatch = true;
    cells.emplace_back(e->OwnCell());
  }
  const int color = piece.color;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [boardHandle = engine::Handle<Board>(&board), self = engine::Handle<Element>(&piece),
       members = std::move(members), cells = std::move(cells), color](float) {
        bool stillMoving = false;
        bool changed = false;
        for (const engine::Handle<Cell>& handle : cells) {
          const Cell* cell = handle.get();
          const Element* occupant = cell != nullptr ? cell->element() : nullptr;
          // An empty cell or another colour ends the wait. Only the colour is compared, so a
          // different piece of the same colour passes as unchanged.
          if (occupant == nullptr || occupant->color != color) {
            changed = true;
            break;
          }
          if (occupant->moving()) stillMoving = true;
        }
        if (!changed && stillMoving) return false;
        // The flags must come off before Match runs: it turns waiting pieces away, and the runs
        // skip them. Match then works out the shape afresh.
        for (const engine::Handle<Element>& member : members) {
          if (Element* e = member.get()) e->isWaitForMatch = false;
        }
        Element* p = self.get();
        Board* b = boardHandle.get();
        if (p != nullptr) p->isWaitForMatch = false;
        if (p != nullptr && b != nullptr) RemoveMatchTool::Match(*b, p, false);
        return true;
      }));
}

// The removal of a jewel that has reached the end of its path.
int CollectJewel(Board& board, Element& piece) {
  Cell* cell = piece.OwnCell();
  if (cell == nullptr || !cell->isTail || !cell->HaveJewel()) return kNone;
  if (RunningLevel* logic = RunningLevel::Instance()) logic->canDropJewel = false;
  std::vector<ElementRemoveInfo> list;
  list.emplace_back(cell, false, false, false, kMatchDelay);
  BoardMessages::Logic(LogicMessageType::RemoveElementList,
                       RemoveElementListMessage(std::move(list), 0.0f, &board, 0.0f, nullptr, -1));
  return kJewel;
}

}  // namespace

int RemoveMatchTool::RemoveMatch(Board& board, Element* piece, bool fakeMove) {
  return Match(board, piece, fakeMove);
}

// Returns the outcome carried out, which may belong to another member of the group after a
// handover. None also covers a group that is still moving, although a match may follow once it
// rests.
int RemoveMatchTool::Match(Board& board, Element* piece, bool fakeMove) {
  if (piece == nullptr) return kNone;
  if (!IsPlainColour(piece->type()) && piece->type() != kJewel) return kNone;
  if (piece->isWaitForMatch || piece->moving() || piece->removed) return kNone;
  if (!GetHaveElementAndCellTool::CheckCellInCrrentArea(board, *piece)) return kNone;
  if (piece->type() == kJewel) return CollectJewel(board, *piece);

  const std::vector<Element*> vertical = CalVertical(board, *piece, false);
  const std::vector<Element*> horizontal = CalHorizontal(board, *piece, false);
  const std::vector<Element*> square = FindFlyBomb(board, *piece, false);
  // Both lengths count the piece itself, so 1 means no neighbour of its colour.
  const std::size_t v = vertical.size();
  const std::size_t h = horizontal.size();
  const bool gV = OnGrass(vertical);
  const bool gH = OnGrass(horizontal);
  const bool gAll = gV || gH || OnGrass(square);

  int outcome = kNone;
  bool bothRuns = false;  // the L, T and cross shapes of an area bomb
  // The order of the tests settles overlaps. A column of 5 crossed by a row of 3 is a colour bomb,
  // 4 by 3 an area bomb; a column of 4 alone gives a horizontal bomb, a row of 4 a vertical one. A
  // square beats a plain line, so 3 by 2 with a square makes a fly bomb.
  if (v >= 5 || h >= 5) {
    outcome = kColorBomb;
  } else if (v == 3 && (h == 3 || h == 4)) {
    outcome = kAreaBomb;
    bothRuns = true;
  } else if (v == 4) {
    bothRuns = h == 3 || h == 4;
    outcome = bothRuns ? kAreaBomb : kHorizontalBomb;
  } else if (h == 4) {
    outcome = kVerticalBomb;
  } else if (v >= 2 && h >= 2 && !square.empty()) {
    outcome = kFlyBomb;
  } else if (v == 3 || h == 3) {
    outcome = kPlainMatch;
  }
  static const std::vector<Element*> kNoRun;
  // A run of 2 clears nothing on its own. With a column of 4 and a row of 2, the row's other piece
  // stays on the board.
  const std::vector<Element*>& longVertical = v >= 3 ? vertical : kNoRun;
  const std::vector<Element*>& longHorizontal = h >= 3 ? horizontal : kNoRun;
  const std::vector<Element*> group = outcome == kFlyBomb
                                          ? Joined(Joined(vertical, horizontal), square)
                                          : Joined(longVertical, longHorizontal);
  if (outcome == kNone || group.size() < 3) return kNone;

  // The bomb goes where the group rates highest; a colour bomb stays at the tested piece.
  if (outcome != kColorBomb) {
    Element* better = nullptr;
    for (Element* member : group) {
      // In a column of three whose end piece also heads a row of three, the middle piece sees 3 by
      // 1, a plain match, and the end piece 3 by 3. If that rates higher, Match starts over there;
      // among several such members the last one is taken.
      if (RemoveMatchCheck(board, *member, false)->type > outcome) better = member;
    }
    if (better != nullptr && better != piece) return Match(board, better, fakeMove);
  }

  if (std::any_of(group.begin(), group.end(), [](const Element* e) { return e->moving(); })) {
    WaitForGroup(board, *piece, group);
    return kNone;
  }

  RunningLevel* logic = RunningLevel::Instance();
  // Handed-over and waiting matches have returned by now, so a match is counted once, when it is
  // carried out.
  if (logic != nullptr) ++logic->matchNum;
  std::vector<ElementRemoveInfo> list;

  if (outcome == kPlainMatch) {
    const bool alongColumn = v == 3;
    for (Element* member : alongColumn ? vertical : horizontal) {
      member->SetMoving(true);
      list.emplace_back(member->OwnCell(), false, true, alongColumn ? gV : gH, kMatchDelay);
    }
    BoardMessages::Logic(
        LogicMessageType::RemoveElementList,
        RemoveElementListMessage(std::move(list), 0.0f, &board, 0.0f, nullptr, -1));
    return outcome;
  }

  // The entry with a bomb kind goes in first and stands for the piece itself, so the loops below
  // skip the piece to avoid listing it twice.
  Cell* bombCell = piece->OwnCell();
  if (outcome == kFlyBomb) {
    list.emplace_back(bombCell, false, false, gAll, kMatchDelay, std::nullopt, kFlyBomb);
    for (Element* member : Joined(Joined(square, longVertical), longHorizontal)) {
      if (member == piece) continue;
      const Cell* cell = member->OwnCell();
      // A piece held by bramble keeps its sorting order.
      list.push_back(FlyingEntry(*member, gAll, cell == nullptr || !cell->HaveBramble()));
    }
  } else {
    list.emplace_back(bombCell, false, false, gV || gH, kBombDelay, std::nullopt, outcome);
    for (Element* member : longVertical) {
      // In the crossed shapes of an area bomb each arm carries the grass flag of the other run;
      // otherwise a run carries its own.
      if (member != piece) list.push_back(FlyingEntry(*member, bothRuns ? gH : gV, true));
    }
    for (Element* member : longHorizontal) {
      if (member != piece) list.push_back(FlyingEntry(*member, bothRuns ? gV : gH, true));
    }
  }

  const float flyTime = PlayGameData::Instance().gameConfig.CreateBombSpeed;
  const engine::Vector3 bombPosition = piece->transform().position();
  // Starts at 1 for the bomb's own entry and grows with each piece that flies. An area bomb of 5
  // pieces with one flying cell blocked ends at 1 + 3 = 4; the blocked piece stays in the list.
  int count = 1;
  for (const ElementRemoveInfo& entry : list) {
    Cell* cell = entry.cell.get();
    if (entry.ChangeToBomb != -1) {
      if (outcome != kFlyBomb && cell != nullptr && cell->element() != nullptr) {
        cell->element()->isReadyToBomb = true;
      }
      continue;
    }
    if (cell == nullptr || cell->Blocked()) continue;
    ++count;
    BoardMessages::Render(RenderMessageType::CreateOneMoveToBomb,
                          std::make_shared<CreateOneMoveToBomb>(&board, piece->type(), entry,
                                                                bombPosition, flyTime));
  }
  // The list is moved away here, so this has to follow the loop that reads its entries.
  BoardMessages::Logic(
      LogicMessageType::RemoveElementListToCreateBomb,
      RemoveElementListToBombMessage(std::move(list), 0.0f, &board, piece->type(), count));
  // A flight time of 0.5 would bring the effect after 0.3 seconds. The piece may be gone by then,
  // hence the handle.
  BoardStep::After(flyTime - kMixLead, [self = engine::Handle<Element>(piece)] {
    if (Element* p = self.get()) {
      BoardMessages::Render(RenderMessageType::MixElement,
                            std::make_shared<MixElement>(&p->transform()));
    }
  });
  // Ends any hint pulse on the piece.
  ExtendMethod::DOGameTweenScale(piece->transform(), 1.0f, 1.0f, 1.0f, 0.0f);
  return outcome;
}

// Walks up, adds the piece, then walks down. From row 3 with matches at 4, 5 and 2 the order stays
// 4, 5, 3, 2; without row 2 the run is sorted to 5, 4, 3. A piece that cannot start a run gives an
// empty result, not a run of 1.
std::vector<Element*> RemoveMatchTool::CalVertical(Board& board, Element& piece, bool isAllArea) {
  std::vector<Element*> run;
  if (!StartsRun(piece)) return run;
  run.reserve(kLongestRun);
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

// Takes the left side nearest first, then the piece, then the right: from column 3 with matches at
// 1, 2 and 4 the order is 2, 1, 3, 4. Short runs are not sorted here.
std::vector<Element*> RemoveMatchTool::CalHorizontal(Board& board, Element& piece,
                                                     bool isAllArea) {
  std::vector<Element*> run;
  if (!StartsRun(piece)) return run;
  run.reserve(kLongestRun);
  const Bounds bounds = BoundsOf(board, isAllArea);
  Walk(board, piece, bounds, 0, -1, run);
  run.push_back(&piece);
  Walk(board, piece, bounds, 0, +1, run);
  return run;
}

// Returns the three partners of the first square found, without the piece itself, or nothing.
std::vector<Element*> RemoveMatchTool::FindFlyBomb(Board& board, Element& piece, bool isAllArea) {
  const Bounds bounds = BoundsOf(board, isAllArea);
  const int row = piece.row();
  const int col = piece.col();
  const int color = piece.color;
  // The four side neighbours are looked at once each; a corner only where both its sides hold.
  Element* above = SquarePiece(board, bounds, row + 1, col, color);
  Element* below = SquarePiece(board, bounds, row - 1, col, color);
  // Any square needs a neighbour above or below, so the sideways look-ups can be skipped.
  if (above == nullptr && below == nullptr) return {};
  Element* left = SquarePiece(board, bounds, row, col - 1, color);
  Element* right = SquarePiece(board, bounds, row, col + 1, color);
  // Above + left, above + right, below + left, below + right.
  struct Square {
    Element* inColumn;
    Element* inRow;
    int dr;
    int dc;
  };
  // The order decides ties: with a square on both sides above the piece, the upper left one is
  // returned.
  const Square squares[4] = {{above, left, +1, -1}, {above, right, +1, +1}, {below, left, -1, -1},
                             {below, right, -1, +1}};
  for (const Square& square : squares) {
    if (square.inColumn == nullptr || square.inRow == nullptr) continue;
    Element* diagonal = SquarePiece(board, bounds, row + square.dr, col + square.dc, color);
    if (diagonal != nullptr) return {square.inColumn, square.inRow, diagonal};
  }
  return {};
}

// Always returns an object; no match shows as type None with an absent list. Match's entry checks
// on the piece are not made here, and moving pieces are rated like resting ones.
std::shared_ptr<RemoveCheckInfo> RemoveMatchTool::RemoveMatchCheck(Board& board, Element& piece,
                                                                   bool isAllArea) {
  const std::vector<Element*> vertical = CalVertical(board, piece, isAllArea);
  const std::vector<Element*> horizontal = CalHorizontal(board, piece, isAllArea);
  std::vector<Element*> square = FindFlyBomb(board, piece, isAllArea);
  square.reserve(4);
  // FindFlyBomb leaves the piece out, so it is added here; a size above 1 then means a square was
  // found.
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
    // A column of 3 through the square adds its one outside piece, so 4 + 1 = 5 are listed.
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
