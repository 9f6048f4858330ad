// Static drop rules: which piece fills an emptied cell, and whether a piece moves on.
#include "rules/DropAndMoveTool.h"

#include <string>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "board/ElementGenerator.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/app/ExtendMethod.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/ProcessToolQueries.h"
#include "rules/RemoveMatchTool.h"
#include "rules/RunningLevel.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

namespace game {

namespace {

using Tool = GetHaveElementAndCellTool;

constexpr int kPieceOrder = 15;
constexpr float kSquashTime = 0.12f;
constexpr float kSquashDip = 0.08f;
// Negative on purpose: the landing jump has a power of -0.06, so the piece dips 0.06 below its
// cell and comes back up within kLandingTime instead of hopping.
constexpr float kLandingPower = -0.06f;
constexpr float kLandingTime = 0.3f;

// How a piece reached the cell it arrives in.
enum class Passage { Ordinary, Portal };
// Whether a move is one of the board's tweens, which pause with the game, or a plain one.
enum class Registry { Board, Plain };

// Fed from above: something will fall straight into the cell along its path.
bool FedFromAbove(const Board& board, const Cell& cell) {
  return !Tool::getHaveObjInThisCol(board, cell);
}

// Whether the cell can give its piece to a neighbour: the piece must not be removed or waiting to
// go off, and nothing in or on the cell may hold it. This is stricter than the test in DoDropMove,
// which does not ask about the top element, a box or a button.
bool CanSupply(const Cell& cell) {
  const Element* piece = cell.element();
  return piece != nullptr && !piece->removed && !piece->isReadyToBomb &&
         cell.isTopElementClear() && !cell.isBox() && !cell.isButton() && !cell.Blocked();
}

// A cell that a piece is still travelling to is not open, because MoveOneElement and Spawn store
// the piece in its target before the tween starts. That keeps two pieces from heading for one
// cell. Null counts as not open, so a failed lookup can be passed in directly.
bool Open(const Cell* cell) {
  return cell != nullptr && !cell->Blocked() && cell->element() == nullptr;
}

// An open cell nothing falls into straight from above: pieces may slide into it.
bool CanSlideInto(const Board& board, const Cell* cell) {
  return Open(cell) && !FedFromAbove(board, *cell);
}

bool IsStraight(Direction direction) {
  return direction == Direction::Left || direction == Direction::Right ||
         direction == Direction::Up || direction == Direction::Down;
}

// Draws 0 or 1 with equal chance.
int Coin() { return engine::Random::Range(0, 2); }

// Stores the latest result of the match rule on the running level; without a running level the
// result is dropped.
void SetMatchOutcome(int outcome) {
  if (RunningLevel* logic = RunningLevel::Instance()) logic->removeTrue = outcome;
}

void StopTweens(Element& piece) { tween::TweenManager::KillTarget(&piece.transform()); }

void Name(Element& piece, const Cell& cell) {
  piece.gameObject().SetName("elem_" + std::to_string(cell.row) + "_" + std::to_string(cell.col));
}

// A speed-based, linear move of the piece to a board point.
tween::TweenerPtr MoveAt(Element& piece, const engine::Vector3& to, Registry registry) {
  tween::TweenerPtr move =
      registry == Registry::Board
          ? ExtendMethod::DOGameTweenLocalMove(piece.transform(), to.x, to.y, to.z, piece.moveSpeed)
          : tween::DOLocalMove(piece.transform(), to, piece.moveSpeed);
  // Speed-based makes moveSpeed a rate and not a duration: at 5, a step of 1 unit takes 0.2 s. The
  // ease is linear because a long fall is a chain of one-cell tweens, and any other ease would
  // make the piece slow down or jerk at each cell.
  move->SetSpeedBased().SetEase(tween::Ease::Linear);
  return move;
}

void Arrive(const engine::Handle<Board>& boardHandle, const engine::Handle<Cell>& cellHandle,
            Passage passage);

void OnArrival(tween::TweenerPtr& move, Board& board, Cell& cell, Passage passage) {
  // The callback holds handles, since the board or the cell may be gone when the tween ends;
  // Arrive then does nothing. The piece is not captured: Arrive takes whatever the cell holds at
  // that moment.
  move->OnComplete([boardHandle = engine::Handle<Board>(&board),
                    cellHandle = engine::Handle<Cell>(&cell), passage] {
    Arrive(boardHandle, cellHandle, passage);
  });
}

// The squash of a piece that has nowhere to go at the grid's edge.
void Squash(Element& piece) {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  engine::Transform& t = piece.transform();
  const float y = t.localPosition().y;
  tween::SequencePtr squash = loop->GetSequence();
  auto linear = [](tween::TweenerPtr step) {
    step->SetEase(tween::Ease::Linear);
    return step;
  };
  // Two steps of 0.12 s, each a scale and a vertical move run together. With y at 2.00 the piece
  // widens to 1.12, flattens to 0.88 and sinks to 1.92, then returns to full scale and 2.00. The
  // sink keeps the flattened piece from seeming to float.
  squash->Append(linear(tween::DOScale(t, engine::Vector3{1.12f, 0.88f, 1.0f}, kSquashTime)));
  squash->Join(linear(tween::DOLocalMoveY(t, y - kSquashDip, kSquashTime)));
  squash->Append(linear(tween::DOScale(t, engine::Vector3{1.0f, 1.0f, 1.0f}, kSquashTime)));
  squash->Join(linear(tween::DOLocalMoveY(t, y, kSquashTime)));
}

// A new piece made at a head, entering from one cell upstream.
void Spawn(Board& board, Cell& cell) {
  ElementGenerator* factory = ElementGenerator::Instance();
  if (factory == nullptr) return;
  const int code = Tool::RandomCreateElement(board, &cell);
  engine::GameObject* object = factory->Create(board, code, cell.row, cell.col, true, true);
  if (object == nullptr) return;
  Element* piece = object->GetComponent<Element>();
  if (piece == nullptr) return;
  if (engine::GameObject* container = board.container.get()) {
    object->transform().SetParent(&container->transform(), engine::Reparent::KeepLocal);
  }
  // Set after the parenting, because the position is local to the container. The piece starts
  // outside its cell and slides in, and its arrival runs through Arrive like that of any other
  // piece, so it can fall further at once.
  object->transform().SetLocalPosition(ProcessToolQueries::GetPositionByDirection(
      board, cell.row, cell.col, static_cast<Direction>(cell.pathDirection())));
  Name(*piece, cell);
  if (engine::SpriteRenderer* picture = piece->ImgRenderer()) picture->SetSortingOrder(kPieceOrder);
  cell.Setelement(piece);
  piece->board = &board;
  piece->SetRow(cell.row);
  piece->SetCol(cell.col);
  piece->SetMoving(true);
  piece->isMoveToTargetCell = true;
  piece->SpeedUp();
  StopTweens(*piece);
  tween::TweenerPtr move =
      MoveAt(*piece, ProcessToolQueries::GetPosition(board, cell.row, cell.col), Registry::Board);
  OnArrival(move, board, cell, Passage::Ordinary);
}

// A piece has reached its cell: it goes on, or it stops and is matched, or it lands.
void Arrive(const engine::Handle<Board>& boardHandle, const engine::Handle<Cell>& cellHandle,
            Passage passage) {
  Board* board = boardHandle.get();
  Cell* cell = cellHandle.get();
  if (board == nullptr || cell == nullptr) return;
  Element* piece = cell->element();
  if (piece == nullptr) {
    if (passage == Passage::Ordinary) {
      DebugUtils::LogError(DebugType::Other, " Element is Null, May Change MovingCount!");
    }
    return;
  }
  // Both flags are cleared before CheckDrop, because a further move sets them again in
  // MoveOneElement. Clearing them afterwards would mark a piece that has just set off as resting.
  piece->SetMoving(false);
  piece->isMoveToTargetCell = false;
  if (DropAndMoveTool::CheckDrop(*board, *cell)) return;
  // Reached only when the piece goes no further. While it falls through several cells the reset is
  // skipped, so the SpeedUp calls made for each cell add to one another.
  piece->ResetSpeed();
  RunningLevel* logic = RunningLevel::Instance();
  if (logic != nullptr && logic->BombAutoBomb() && piece->IsBomb() && !piece->exploded) {
    piece->Explode(cell->isHavaGrass, -1);
    return;
  }
  const engine::Handle<Element> pieceHandle(piece);
  if (piece->IsStandard()) {
    const int outcome = RemoveMatchTool::RemoveMatch(*board, piece, false);
    SetMatchOutcome(outcome);
    // -1 means that nothing was matched, and the piece goes on to its landing. Any other outcome
    // ends the arrival here, as the piece now belongs to the match.
    if (outcome != -1) return;
  } else if (piece->IsJewel()) {
    const int outcome = RemoveMatchTool::RemoveMatch(*board, piece, false);
    SetMatchOutcome(outcome);
    if (outcome != -1) return;
    if (Tool::CheckCellInNextArea(*board, *piece)) {
      MessageDispatcher::Instance().SendMessage(MessageDispatcherType::JewelArrivalNextArea,
                                                engine::Handle<Board>(board));
    }
  }
  // The match rule may have taken the piece away after all.
  Element* landed = pieceHandle.get();
  if (landed == nullptr || cell->element() != landed) return;
  tween::DOLocalJump(landed->transform(), ProcessToolQueries::GetPosition(*board, cell->row, cell->col),
                     kLandingPower, 1, kLandingTime);
}

}  // namespace

// Looks for a piece to fill the given cell. It returns without acting while the cell before it is
// empty or its piece is busy but something will still come straight down; otherwise a diagonal
// piece could take the place of the one on its way.
void DropAndMoveTool::CheckUpDrop(Board& board, Cell& cell) {
  Cell* previous = Tool::HavePreviousCell(board, cell) ? Tool::GetPreviousCell(board, cell) : nullptr;
  bool straight = false;
  if (previous != nullptr) {
    const Element* above = previous->element();
    if (above == nullptr && !previous->Blocked() && FedFromAbove(board, cell)) return;
    if (above != nullptr && !previous->Blocked() &&
        (above->removed || above->moving() || above->isReadyToBomb) && FedFromAbove(board, cell)) {
      return;
    }
    straight = previous->NextCell.get() == &cell;
  }

  // Without a straight link previous may be null, so that test has to come first. Passing no
  // source lets DoDropMove look up the previous cell itself and, where there is none, make a new
  // piece.
  if (!straight || CanSupply(*previous)) {
    DoDropMove(board, cell, false, nullptr);
    return;
  }

  // The straight way is shut: a piece may slide in from an upstream diagonal.
  auto feeds = [&board, &cell](bool have, Cell* (*get)(const Board&, Cell&)) -> Cell* {
    // Being diagonally upstream is not enough: the neighbour's own down-left or down-right must
    // lead back to this cell, or its piece would leave for somewhere else.
    if (!have) return nullptr;
    Cell* from = get(board, cell);
    if (from == nullptr) return nullptr;
    const bool leadsHere = Tool::GetDownRightCell(board, *from) == &cell ||
                           Tool::GetDownLeftCell(board, *from) == &cell;
    return leadsHere && CanSupply(*from) ? from : nullptr;
  };
  Cell* left = feeds(Tool::HaveUpLeftCell(board, cell), &Tool::GetUpLeftCell);
  Cell* right = feeds(Tool::HaveUpRightCell(board, cell), &Tool::GetUpRightCell);
  if (left != nullptr && right != nullptr) {
    DoDropMove(board, cell, false, Coin() == 1 ? right : left);
  } else if (left != nullptr) {
    DoDropMove(board, cell, false, left);
  } else if (right != nullptr) {
    DoDropMove(board, cell, false, right);
  }
}

// Tries the straight way, then down-left, then down-right, and returns true at the first open one.
// The cell found only shows that a way exists: DoDropMove is given the source and chooses the exit
// again, so with both diagonals open the coin decides, not the order here.
bool DropAndMoveTool::CheckDrop(Board& board, Cell& cell) {
  if (Tool::HaveNextCell(board, cell)) {
    if (Cell* next = Tool::GetNextCell(board, cell); Open(next)) {
      DoDropMove(board, *next, false, &cell);
      return true;
    }
  } else if (Element* piece = cell.element(); piece != nullptr && piece->IsJewel()) {
    // A jewel at the end of its path is collected.
    RemoveMatchTool::RemoveMatch(board, piece, false);
  }
  if (Tool::HaveDownLeftCell(board, cell)) {
    if (Cell* side = Tool::GetDownLeftCell(board, cell); CanSlideInto(board, side)) {
      DoDropMove(board, *side, false, &cell);
      return true;
    }
  }
  if (Tool::HaveDownRightCell(board, cell)) {
    if (Cell* side = Tool::GetDownRightCell(board, cell); CanSlideInto(board, side)) {
      DoDropMove(board, *side, false, &cell);
      return true;
    }
  }
  return false;
}

// Moves the piece of the source cell, which is PreviousCell or else the one before currentCell.
// currentCell serves only to find the source and to receive a new piece at a head; the target is
// worked out from the source's own exits, straight before diagonal.
void DropAndMoveTool::DoDropMove(Board& board, Cell& currentCell, bool /*startMove*/,
                                 Cell* PreviousCell) {
  Cell* source = PreviousCell != nullptr ? PreviousCell : Tool::GetPreviousCell(board, currentCell);
  if (source == nullptr) {
    if (!currentCell.Blocked() && currentCell.element() == nullptr) Spawn(board, currentCell);
    return;
  }
  Element* piece = source->element();
  if (piece == nullptr || piece->removed || piece->exploded || source->Blocked() ||
      piece->isReadyToBomb) {
    return;
  }
  if (!Tool::HaveSpaceToMove(board, *source)) {
    Squash(*piece);
    return;
  }
  Cell* next = Tool::HaveNextCell(board, *source) ? Tool::GetNextCell(board, *source) : nullptr;
  if (Open(next)) {
    MoveOneElement(board, *source, *next, nullptr, true);
    return;
  }
  Cell* downLeft =
      Tool::HaveDownLeftCell(board, *source) ? Tool::GetDownLeftCell(board, *source) : nullptr;
  Cell* downRight =
      Tool::HaveDownRightCell(board, *source) ? Tool::GetDownRightCell(board, *source) : nullptr;
  const bool left = CanSlideInto(board, downLeft);
  const bool right = CanSlideInto(board, downRight);
  if (left && right) {
    MoveOneElement(board, *source, Coin() == 0 ? *downRight : *downLeft, nullptr, false);
  } else if (left) {
    MoveOneElement(board, *source, *downLeft, nullptr, false);
  } else if (right) {
    MoveOneElement(board, *source, *downRight, nullptr, false);
  } else {
    // With no way out the piece stays where it is and is tried for a match; the outcome is stored
    // even when it is -1.
    SetMatchOutcome(RemoveMatchTool::RemoveMatch(board, piece, false));
  }
}

Cell& DropAndMoveTool::MoveOneElement(Board& board, Cell& CurrentCell, Cell& NextCell,
                                      const tween::SequencePtr& /*seq*/, bool isNextCell) {
  Element* piece = CurrentCell.element();
  if (piece == nullptr) return NextCell;
  piece->SetMoving(true);
  piece->isMoveToTargetCell = true;
  // The board's state changes at once and the tween only catches up with it. From here the target
  // is taken, and once the source is cleared at the end, another piece can move in behind while
  // this one is still on its way.
  NextCell.Setelement(piece);
  Name(*piece, NextCell);
  piece->SetRow(NextCell.row);
  piece->SetCol(NextCell.col);
  // Comes before the tween is made, because MoveAt reads moveSpeed at that moment. Older tweens
  // are stopped first too, or a landing jump still running would pull the piece towards its former
  // cell.
  piece->SpeedUp();
  StopTweens(*piece);
  const engine::Vector3 target = ProcessToolQueries::GetPosition(board, NextCell.row, NextCell.col);

  if (!isNextCell || Tool::CellsIsNeighbor(CurrentCell, NextCell)) {
    tween::TweenerPtr move = MoveAt(*piece, target, Registry::Board);
    OnArrival(move, board, NextCell, Passage::Ordinary);
  } else {
    // A portal: out of play on the way, so nothing matches it mid-passage.
    piece->removed = true;
    const engine::Vector3 beyond = ProcessToolQueries::GetPositionByDirection(
        board, CurrentCell.row, CurrentCell.col, static_cast<Direction>(CurrentCell.previousDirection));
    const Direction exitFlow = static_cast<Direction>(NextCell.pathDirection());
    // The second leg starts beside the exit cell and slides in along its path. If that path is not
    // one of the four straight directions, entry equals target and the piece simply appears in its
    // cell.
    const engine::Vector3 entry =
        IsStraight(exitFlow)
            ? ProcessToolQueries::GetPositionByDirection(board, NextCell.row, NextCell.col, exitFlow)
            : target;
    tween::TweenerPtr into = MoveAt(*piece, beyond, Registry::Board);
    into->OnComplete([boardHandle = engine::Handle<Board>(&board),
                      cellHandle = engine::Handle<Cell>(&NextCell),
                      pieceHandle = engine::Handle<Element>(piece), entry, target] {
      Element* traveller = pieceHandle.get();
      if (traveller == nullptr) return;
      traveller->SpeedUp();
      traveller->transform().SetLocalPosition(entry);
      tween::TweenerPtr out = MoveAt(*traveller, target, Registry::Plain);
      out->OnComplete([boardHandle, cellHandle, pieceHandle] {
        // Must come before Arrive: DoDropMove refuses a removed piece, so one still marked could
        // not fall on from the exit.
        if (Element* arrived = pieceHandle.get()) arrived->removed = false;
        Arrive(boardHandle, cellHandle, Passage::Portal);
      });
    });
  }
  CurrentCell.Setelement(nullptr);
  return NextCell;
}

}  // namespace game
