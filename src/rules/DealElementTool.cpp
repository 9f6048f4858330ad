// Static blasts of the bombs, the removal step for one cell, and the swap of two pieces.
#include "rules/DealElementTool.h"

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/messages/BeeHitOne.h"
#include "board/messages/BombExplode.h"
#include "board/messages/ColorBombExplode.h"
#include "board/messages/RemoveElement.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/SingleBeeExplod.h"
#include "board/messages/SwitchElement.h"
#include "board/messages/SwitchMessage.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/app/ExtendMethod.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/Transform.h"
#include "rules/BoardStep.h"
#include "rules/DropAndMoveTool.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/ProcessTool.h"
#include "rules/RemoveMatchTool.h"
#include "rules/RunningLevel.h"
#include "tween/TweenManager.h"

namespace game {

namespace {

// Turns bombs, hits and swaps into lists of cells to strike, and decides what a hit does to one
// cell. The blasts gather ElementRemoveInfo entries and post them through PostRemoveList, while
// RemoveElement picks the outcome for a single cell. A swap runs from SwitchElement through its
// two tweens to ArriveFromSwap, then to matching, one bomb or CombineExplode. The pieces' moving
// and removed flags keep a piece from being taken twice, and the board's movingCount marks work
// still under way. Delayed steps hold handles, because the board, a cell or a piece may be gone
// when they run.
constexpr float kBlastDelay = 0.1f;     // removal delay of a blast's cells
constexpr float kPlainHitDelay = 0.2f;  // removal delay of a single hit
constexpr float kRocketGap = 0.02f;     // between a rocket's cells
constexpr float kRocketStartDelay = 0.24f;
constexpr float kCombineAreaWait = 0.05f;
constexpr float kCombineColorWait = 1.0f;
constexpr int kCombineColorRings = 12;
constexpr float kRingGap = 0.07f;
constexpr float kBeamGap = 0.06f;  // the render side's beams of a colour bomb
constexpr float kColorSweepTail = 1.0f;
constexpr float kCombinedColorGap = 0.05f;
constexpr float kBeeAcceleration = 99.0f;
constexpr float kSwapTime = 0.2f;
constexpr int kFromColorBomb = 14;  // RemoveFrom of a colour bomb's sweep
constexpr int kFromWideCross = 15;  // the area bomb and rocket pair: the bomb drop delay
constexpr int kRandomRocket = 603;  // each struck piece becomes a horizontal or vertical rocket
constexpr float kWideCrossWait = 1.0f;
constexpr float kWideCrossColumns = 0.6f;
constexpr float kWideCrossBusy = 1.5f;

engine::Vector3 WorldPosition(const Cell& cell) { return cell.transform().position(); }

void PostBlast(RenderMessageType type, const Board& board, const Cell& cell) {
  BoardMessages::Render(type,
                        std::make_shared<BombExplode>(WorldPosition(cell), ContainerOf(board)));
}

void PostRemoveList(Board& board, std::vector<ElementRemoveInfo> list, float gap, float startDelay,
                    std::function<void()> action, int removeFromType) {
  // The list and the closing action are moved into the message, so a caller gives both up here.
  // The gap is the time between entries: 0 for squares and single hits, kRocketGap for a rocket's
  // line.
  BoardMessages::Logic(LogicMessageType::RemoveElementList,
                       RemoveElementListMessage(std::move(list), gap, &board, startDelay,
                                                std::move(action), removeFromType));
}

// One hit, with no bomb info, nothing to turn into and no source.
void PostSingleHit(Board& board, Cell& cell, bool force, bool showAnim, bool grassFlag,
                   float delay) {
  std::vector<ElementRemoveInfo> list;
  list.emplace_back(&cell, force, showAnim, grassFlag, delay);
  PostRemoveList(board, std::move(list), 0.0f, 0.0f, nullptr, -1);
}

bool InArea(const Board& board, int row, int col) {
  // Both ends of each range belong to the area. These are the bounds of the level's current area,
  // which may be narrower than the whole grid that WideCross tests against.
  return row >= board.levelRowStart && row <= board.levelRowEnd && col >= board.levelColStart &&
         col <= board.levelColEnd;
}

void SetPlayerCanPlay(bool canPlay) {
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, canPlay);
}

// Whether the cell still holds the piece it held when `was` was taken (also when that was none).
bool StillHolds(const Cell& cell, const Element* was, const engine::Handle<Element>& handle) {
  // The address alone is not enough, since a new piece could be given the memory of a destroyed
  // one; the handle shows that the piece is still the same object. If the cell was empty, it must
  // still be empty.
  return cell.element() == was && (was == nullptr || handle.get() != nullptr);
}

// A rocket's blast along its row or its column, the two sides taken alternately outward.
enum class Line { Row, Col };

void Rocket(Board& board, int row, int col, bool grassFlag, int removeFromType, Line line) {
  Cell* self = board.CellAt(row, col);
  if (self == nullptr) return;
  // A bomb sitting in an obstacle's cell spreads no grass.
  const bool sealed =
      self->HaveHoney() || self->HaveBox() || self->HaveButton() || self->HaveTreasure();
  const bool startGrass = grassFlag && !sealed;
  const bool alongRow = line == Line::Row;
  PostBlast(alongRow ? RenderMessageType::HBombExplode : RenderMessageType::VBombExplode, board,
            *self);
  const BombInfo info(alongRow ? 11 : 12, alongRow ? row : col);

  std::vector<ElementRemoveInfo> list;
  // The rocket's own cell joins the list only while its piece is neither moving nor removed.
  // Callers that froze the centre piece must therefore release it first, as WideCross does before
  // it sends its rows.
  if (Element* piece = self->element(); piece != nullptr && !piece->moving() && !piece->removed) {
    // Marking the bomb as moving makes RemoveElement treat the cell as having no piece to hit, and
    // keeps GetFlyRemoveTarget's neighbours in this file, such as RemoveColor's scan, from
    // claiming it.
    if (piece->IsBomb()) piece->SetMoving(true);
    list.emplace_back(self, false, true, startGrass, kBlastDelay, info);
  }
  const int low = alongRow ? board.levelColStart : board.levelRowStart;
  const int high = alongRow ? board.levelColEnd : board.levelRowEnd;
  const int origin = alongRow ? col : row;
  struct Side {
    int step;
    bool grass;
    bool stopped = false;
  };
  // Left before right; below before above.
  Side sides[] = {{-1, startGrass}, {+1, startGrass}};
  // Distance i grows for both sides together, so the list order is the order of the strikes. In
  // columns 0 to 5 with the rocket at 2, the cells follow as 1, 3, 0, 4, 5. Running i up to high
  // is enough for either side, because no cell of the area lies further than high minus low from
  // the origin.
  for (int i = 1; i <= high; ++i) {
    for (Side& side : sides) {
      const int at = origin + side.step * i;
      if (side.stopped || at < low || at > high) continue;
      Cell* cell = alongRow ? board.CellAt(row, at) : board.CellAt(at, col);
      if (cell == nullptr) continue;
      // Grass is picked up on the way: from the first grassy cell outward, that side's entries
      // carry the grass flag, while the other side keeps its own. A rocket in a sealed cell picks
      // up none.
      if (!sealed && cell->isHavaGrass) side.grass = true;
      list.emplace_back(cell, false, true, side.grass, kBlastDelay, info);
      // A shell takes the rocket's hit and shields what lies behind it.
      Element* piece = cell->element();
      // The shell's cell is already in the list, so it is hit before its side stops. Setting
      // isReadyToRemove claims the shell for this rocket; another rocket that arrives before the
      // shell is gone is not stopped by it.
      if (piece != nullptr && cell->isTopElementClear() && piece->IsShell() &&
          !piece->isReadyToRemove && !piece->removed) {
        piece->isReadyToRemove = true;
        side.stopped = true;
      }
    }
  }
  PostRemoveList(board, std::move(list), kRocketGap, kRocketStartDelay, nullptr, removeFromType);
}

// The area blast's square, column by column from the left, each column from the top down.
void PostSquare(Board& board, int row, int col, int gap, bool grassFlag) {
  // Rows count upward, so the top row is row + gap. For row 4, column 6 and gap 1 the corners are
  // (5, 5) and (3, 7). The rectangle is not trimmed at the border of the area, whereas the list
  // below leaves out cells beyond it.
  const BombInfo info(
      13, engine::Vector2(static_cast<float>(row + gap), static_cast<float>(col - gap)),
      engine::Vector2(static_cast<float>(row - gap), static_cast<float>(col + gap)));
  std::vector<ElementRemoveInfo> list;
  for (int c = col - gap; c <= col + gap; ++c) {
    for (int r = row + gap; r >= row - gap; --r) {
      if (!InArea(board, r, c)) continue;
      if (Cell* cell = board.CellAt(r, c)) {
        list.emplace_back(cell, false, true, grassFlag, kBlastDelay, info);
      }
    }
  }
  PostRemoveList(board, std::move(list), 0.0f, 0.0f, nullptr, -1);
}

// The whole current area as a blast rectangle.
BombInfo AreaInfo(const Board& board) {
  return BombInfo(13,
                  engine::Vector2(static_cast<float>(board.levelRowEnd),
                                  static_cast<float>(board.levelColStart)),
                  engine::Vector2(static_cast<float>(board.levelRowStart),
                                  static_cast<float>(board.levelColEnd)));
}

// What one bee does on arrival, by its load.
void BeeStrike(Board& board, Cell& target, int type, bool grassFlag) {
  // The load is the type of the bomb that the bee carries. With -1, as for plain bees, the default
  // case gives the target one ordinary hit.
  switch (type) {
    case 11:
      DealElementTool::RemoveRow(board, target.row, target.col, grassFlag, -1);
      break;
    case 12:
      DealElementTool::RemoveCol(board, target.row, target.col, grassFlag, -1);
      break;
    case 13:
      DealElementTool::RemoveArea(board, target.row, target.col,
                                  PlayGameData::Instance().gameConfig.AreaBombNum, grassFlag);
      break;
    case 14:
      // The colour is read on arrival, so it is that of the piece lying there now and not of the
      // one aimed at. If the cell is empty by then, nothing is swept.
      if (const Element* piece = target.element()) {
        DealElementTool::RemoveColor(board, piece->color, target, grassFlag, -1);
      }
      break;
    default:
      PostSingleHit(board, target, false, false, grassFlag, kPlainHitDelay);
      break;
  }
}

// The end of a removal's delay.
void FinishRemoval(const engine::Handle<Cell>& cellHandle,
                   const engine::Handle<Element>& pieceHandle) {
  Element* piece = pieceHandle.get();
  if (piece == nullptr) return;  // already gone with its board or by another hand
  Cell* cell = cellHandle.get();
  // The flag is released before the cell is compared, so the piece is no longer counted as moving
  // on either path below.
  piece->SetMoving(false);
  if (cell != nullptr && cell->element() != piece) {
    // The cell has moved on; its new piece (or its emptiness) stays. The removed piece is out of
    // play and hidden, so its object goes rather than lingering unseen.
    DebugUtils::Log(
        DebugType::Other,
        std::to_string(cell->row) + " , " + std::to_string(cell->col) +
            "  处删除时，cell内的element已经不是当初的element，被重复删除多遍！！！！！！！");
    // If the piece has since been given another cell that still holds it, that cell is emptied
    // first; otherwise it would keep pointing at a destroyed piece.
    if (Cell* own = piece->OwnCell(); own != nullptr && own->element() == piece) {
      own->Setelement(nullptr);
    }
    BoardEffects::Destroy(*piece);
    return;
  }
  // The type is read before Destroy. A piece whose cell has moved on leaves by the branch above
  // and is not added to RemoveNum.
  if (Element::IsStandard(piece->type())) {
    if (RunningLevel* logic = RunningLevel::Instance()) ++logic->RemoveNum;
  }
  BoardEffects::Destroy(*piece);
  if (cell != nullptr) cell->Setelement(nullptr);
}

// The plain piece case of a hit: damage below, then removal or the change into a bomb.
void RemovePiece(Board& board, Cell& cell, Element& piece, bool grassFlag,
                 const std::optional<BombInfo>& bombInfo, int ChangeToBomb, int RemoveFrom,
                 float delay, bool isCollect, bool showAnim) {
  // The layer below is damaged before the check on the piece, so a second blast through a cell
  // whose piece is already on its way out still reaches the grass or the ice.
  if (grassFlag) {
    ProcessTool::ProcessGrass(board, cell);
  } else {
    ProcessTool::ProcessIce(board, cell.bottomElement.get());
  }
  if (piece.removed || piece.moving()) return;
  // The mark is set at once although the object lives on until the delay has passed. A further hit
  // in that time turns back at the check above, so the skill gauge and the target are not credited
  // twice.
  piece.removed = true;
  const RunningLevel* logic = RunningLevel::Instance();
  // The gauge stops filling once the running level has finished. Without a running level it is
  // still updated.
  if (logic == nullptr || !logic->isFinish)
    ProcessTool::UpdateSkillPower(board, piece.type(), cell);
  ProcessTool::ProcessRound(board, cell, bombInfo);
  // A piece counts towards a target only if the caller allows collecting and the target for its
  // colour is still open. Otherwise it takes the ordinary removal below.
  const bool collect = isCollect && !ProcessTool::isCollectFinish(piece.color);
  if (ChangeToBomb == -1) {
    // A piece taken in mid-fall never lands: its arrival would meet a cell that has moved on.
    tween::TweenManager::KillTarget(&piece.transform());
    BoardEffects::Hide(piece);
    // A collected piece is passed to UpdateTargetState and posts no RemoveElement effect from
    // here, even when showAnim is set.
    if (collect) {
      ProcessTool::UpdateTargetState(board, piece.color, 0, &piece);
    } else if (showAnim) {
      BoardMessages::Render(
          RenderMessageType::RemoveElement,
          std::make_shared<game::RemoveElement>(&piece, piece.transform().position()));
    }
    // Destruction waits for the delay. Handles are captured because the cell may hold another
    // piece by then, or the piece may be gone; FinishRemoval tells these cases apart.
    BoardStep::After(delay, [cellHandle = engine::Handle<Cell>(&cell),
                             pieceHandle = engine::Handle<Element>(&piece)] {
      FinishRemoval(cellHandle, pieceHandle);
    });
    return;
  }
  if (collect) ProcessTool::UpdateTargetState(board, piece.color, 0, &piece);
  // A piece that becomes a bomb stays on the board, so the mark set above is taken back before
  // CreateBomb. Left in place, it would make later hits pass the new bomb by.
  piece.removed = false;
  piece.CreateBomb(ChangeToBomb, grassFlag, true, RemoveFrom != kFromColorBomb, true, true);
}

// The end of one piece's swap tween; the evaluation waits for the second piece.
void ArriveFromSwap(const engine::Handle<Board>& boardHandle, const engine::Handle<Element>& mover,
                    const engine::Handle<Element>& first, const engine::Handle<Element>& second,
                    bool checkMatch, bool isUseGlove) {
  // Each of the two tweens calls this once. The first to end clears its own flag, finds the other
  // piece still moving and returns; the second finds both at rest and evaluates the swap, so this
  // happens once per swap.
  if (Element* piece = mover.get()) piece->SetMoving(false);
  Board* board = boardHandle.get();
  Element* elem1 = first.get();
  Element* elem2 = second.get();
  if (board == nullptr || elem1 == nullptr || elem2 == nullptr) return;
  const Element* still = mover.get() == elem1 ? elem2 : elem1;
  if (still->moving()) return;
  if (!isUseGlove) {
    DealElementTool::DealSwitchElementEvent(*board, elem1, elem2, checkMatch);
    return;
  }
  // The glove swaps without counting or swapping back; it only matches, a jewel first.
  if (!elem1->IsJewel() && !elem2->IsJewel()) {
    RemoveMatchTool::RemoveMatch(*board, elem1, false);
    RemoveMatchTool::RemoveMatch(*board, elem2, false);
    return;
  }
  Element* jewel = elem1->IsJewel() ? elem1 : elem2;
  Element* partner = jewel == elem1 ? elem2 : elem1;
  // Matching may destroy the jewel, so the handle is asked again before the jewel is used for the
  // area check.
  const engine::Handle<Element> jewelHandle(jewel);
  const int outcome = RemoveMatchTool::RemoveMatch(*board, jewel, false);
  if (RunningLevel* logic = RunningLevel::Instance()) logic->removeTrue = outcome;
  RemoveMatchTool::RemoveMatch(*board, partner, false);
  // RemoveMatch returning -1 means that nothing matched. The arrival is announced only if the
  // jewel is still there unmatched and passes CheckCellInNextArea.
  if (outcome == -1 && jewelHandle &&
      GetHaveElementAndCellTool::CheckCellInNextArea(*board, *jewel)) {
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::JewelArrivalNextArea,
                                              engine::Handle<Board>(board));
  }
}

void CheckDropUnder(Board& board, const Element& piece) {
  if (Cell* cell = piece.OwnCell()) DropAndMoveTool::CheckDrop(board, *cell);
}

// The colour a bomb swapped with this piece clears: none for a piece without a plain colour.
int ColourToClear(const Element& other) {
  // The value -1 stands for no colour, the same value RemoveElement passes when a blast sets off a
  // bomb. A bomb swapped with a plain piece of colour 3 receives 3.
  return other.IsBomb() || other.IsJewel() || other.IsShell() || other.IsTreasure() ? -1
                                                                                     : other.color;
}

enum class BombKind { None, Fly, Rocket, Area, Colour };

// Both rocket directions fall under one kind, so CombineExplode need not tell 11 from 12; where
// the direction matters, it reads the piece's type itself.
BombKind KindOf(const Element& piece) {
  switch (piece.type()) {
    case 10: return BombKind::Fly;
    case 11:
    case 12: return BombKind::Rocket;
    case 13: return BombKind::Area;
    case 14: return BombKind::Colour;
    default: return BombKind::None;
  }
}

int BeeLevel() {
  const RunningLevel* logic = RunningLevel::Instance();
  // The level is a factor in the bee count, so it falls back to 1 without a running level; 0 would
  // send no bees for a pair of bee bombs.
  return logic != nullptr ? logic->BeeLevel : 1;
}

// The wide cross of an area bomb and a rocket: three rows, then three columns, through
// (row, col). The outer lines are judged against the whole grid.
void WideCross(Board& board, int row, int col, bool grassFlag,
               const engine::Handle<Element>& centre) {
  BoardStep::After(kWideCrossWait, [boardHandle = engine::Handle<Board>(&board), row, col,
                                    grassFlag, centre] {
    Board* owner = boardHandle.get();
    if (owner == nullptr) return;
    // CombineExplode froze the centre piece for the wait. It must be released before the rows go,
    // because Rocket leaves a moving piece out of its own cell's entry.
    if (Element* piece = centre.get()) piece->SetMoving(false);
    BoardEffects::Sound("boosters_rocket_bomb");
    for (const int r : {row + 1, row, row - 1}) {
      // On the grid's edge the outer line is dropped: for row 0 only rows 1 and 0 are blasted.
      if (r >= 0 && r <= owner->MaxRow - 1) {
        DealElementTool::RemoveRow(*owner, r, col, grassFlag, kFromWideCross);
      }
    }
    // Keeps the board busy while the columns follow the rows.
    owner->SetmovingCount(owner->movingCount() + 1);
    // Both steps start with the rows: the columns follow after 0.6 seconds and the count is
    // lowered after 1.5, so it stays raised for about 0.9 seconds past the columns' start. The
    // count must come down exactly once for the raise above.
    BoardStep::After(kWideCrossBusy, [boardHandle] {
      if (Board* b = boardHandle.get()) b->SetmovingCount(b->movingCount() - 1);
    });
    BoardStep::After(kWideCrossColumns, [boardHandle, row, col, grassFlag] {
      Board* b = boardHandle.get();
      if (b == nullptr) return;
      for (const int c : {col + 1, col, col - 1}) {
        if (c >= 0 && c <= b->MaxCol - 1) DealElementTool::RemoveCol(*b, row, c, grassFlag, kFromWideCross);
      }
    });
  });
}

}  // namespace

void DealElementTool::RemoveRow(Board& board, int row, int col, bool grassFlag,
                                int removeFromType) {
  Rocket(board, row, col, grassFlag, removeFromType, Line::Row);
}

void DealElementTool::RemoveCol(Board& board, int row, int col, bool grassFlag,
                                int removeFromType) {
  Rocket(board, row, col, grassFlag, removeFromType, Line::Col);
}

void DealElementTool::RemoveArea(Board& board, int row, int col, int size, bool grassFlag) {
  Cell* centre = board.CellAt(row, col);
  if (centre == nullptr) return;
  // Integer halving gives the reach on each side of the centre: size 3 gives 1 and a 3 by 3
  // square, size 5 gives 2 and a 5 by 5 one. An even size covers one more line than it says, as 4
  // also gives 2.
  const int gap = size / 2;
  if (size <= 5) {
    PostBlast(RenderMessageType::AreaBombExplode, board, *centre);
    PostSquare(board, row, col, gap, grassFlag);
    return;
  }
  // Two area bombs: the wider square goes only while the centre piece is still there.
  PostBlast(RenderMessageType::CombineAreaBombExplode, board, *centre);
  Element* was = centre->element();
  // The flag keeps the centre piece from being removed or swapped during the wait, which the check
  // in the step below relies on.
  if (was != nullptr) was->SetMoving(true);
  BoardStep::After(
      kCombineAreaWait,
      [boardHandle = engine::Handle<Board>(&board), cellHandle = engine::Handle<Cell>(centre), was,
       pieceHandle = engine::Handle<Element>(was), row, col, gap, grassFlag] {
        Board* owner = boardHandle.get();
        const Cell* cell = cellHandle.get();
        if (owner == nullptr || cell == nullptr || !StillHolds(*cell, was, pieceHandle)) return;
        // The piece is released before the square is posted; while it is moving, a hit would reach
        // only the grass or ice beneath it.
        if (Element* piece = pieceHandle.get()) piece->SetMoving(false);
        PostSquare(*owner, row, col, gap, grassFlag);
      });
}

void DealElementTool::RemoveAll(Board& board, int row, int col, bool grassFlag) {
  Cell* centre = board.CellAt(row, col);
  if (centre == nullptr) return;
  std::map<int, std::vector<engine::Handle<Cell>>> rings;
  for (const auto& [k, cells] :
       GetHaveElementAndCellTool::GetBombRemoveList(board, row, col, kCombineColorRings)) {
    // The rings are worked out now, around the centre as it stands, but struck more than a second
    // later, so the cells are kept as handles.
    rings[k] = std::vector<engine::Handle<Cell>>(cells.begin(), cells.end());
  }
  PostBlast(RenderMessageType::CombineColorBombExplode, board, *centre);
  Element* was = centre->element();
  if (was != nullptr) {
    // The bomb is scaled to nothing but stays in its cell, frozen, while the combined effect
    // plays. The step below removes it through an ordinary hit.
    was->SetMoving(true);
    was->transform().SetLocalScale(engine::Vector3::zero());
  }
  BoardStep::After(
      kCombineColorWait,
      [boardHandle = engine::Handle<Board>(&board), cellHandle = engine::Handle<Cell>(centre), was,
       pieceHandle = engine::Handle<Element>(was), rings = std::move(rings), grassFlag] {
        Board* owner = boardHandle.get();
        Cell* cell = cellHandle.get();
        if (owner == nullptr) return;
        // The centre gets its own hit only if it is unchanged. The rings that follow do not depend
        // on this and go out in either case.
        if (cell != nullptr && StillHolds(*cell, was, pieceHandle)) {
          if (Element* piece = pieceHandle.get()) piece->SetMoving(false);
          std::vector<ElementRemoveInfo> list;
          list.emplace_back(cell, false, true, grassFlag, kBlastDelay, AreaInfo(*owner));
          PostRemoveList(*owner, std::move(list), 0.0f, 0.0f, nullptr, -1);
        }
        UpdateManager* loop = UpdateManager::Instance();
        if (loop == nullptr) return;
        // One ring per frame at most, each once more than kRingGap has passed since the last.
        float clock = 0.0f;
        int posted = 0;
        loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
            [boardHandle, rings, grassFlag, clock, posted](float deltaTime) mutable {
              Board* b = boardHandle.get();
              if (b == nullptr) return true;
              // The thresholds are multiples of kRingGap on one clock, not waits from ring to
              // ring. Ring 1 goes once the clock is above 0, ring 2 above 0.07, ring 12 above
              // 0.77. After one long frame the overdue rings follow on successive frames until the
              // clock is caught up.
              if (clock > static_cast<float>(posted) * kRingGap) {
                ++posted;
                std::vector<ElementRemoveInfo> list;
                // The number is raised before the lookup, so the rings are read from key 1. A
                // missing ring still takes its turn and posts an empty list, which keeps the
                // rhythm.
                if (const auto ring = rings.find(posted); ring != rings.end()) {
                  for (const engine::Handle<Cell>& cell : ring->second) {
                    if (cell)
                      list.emplace_back(cell, false, true, grassFlag, kBlastDelay, AreaInfo(*b));
                  }
                }
                PostRemoveList(*b, std::move(list), 0.0f, 0.0f, nullptr, -1);
                if (posted >= kCombineColorRings) return true;
              }
              clock += deltaTime;
              return false;
            }));
      });
}

void DealElementTool::FlyRemove(Board& board, int row, int col, bool grassFlag) {
  Cell* centre = board.CellAt(row, col);
  if (centre == nullptr) return;
  PostBlast(RenderMessageType::CombinBeesExplode, board, *centre);
  std::vector<ElementRemoveInfo> list;
  constexpr int kCross[4][2] = {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}};  // above, below, right, left
  for (const auto& step : kCross) {
    const int r = row + step[0];
    const int c = col + step[1];
    if (!InArea(board, r, c)) continue;
    if (Cell* cell = board.CellAt(r, c))
      list.emplace_back(cell, false, true, grassFlag, kPlainHitDelay);
  }
  // The centre is forced, so a bomb lying there is removed rather than set off; its four
  // neighbours are not, so a bomb among them explodes.
  list.emplace_back(centre, true, true, grassFlag, kPlainHitDelay);
  PostRemoveList(board, std::move(list), 0.0f, 0.0f, nullptr, -1);
}

std::vector<Cell*> DealElementTool::GetFlyRemoveTarget(Board& board, int row, int col, int num,
                                                       bool grassFlag) {
  std::vector<Cell*> chosen;
  // With no bee there is nothing to choose, and no lightest choice to compare with.
  if (num <= 0) return chosen;
  for (int r = board.levelRowStart; r <= board.levelRowEnd; ++r) {
    std::string weights;
    for (int c = board.levelColEnd; c >= board.levelColStart; --c) {
      Cell* cell = board.CellAt(r, c);
      if (cell == nullptr || cell->empty || (r == row && c == col)) continue;
      if (const Element* piece = cell->element(); piece != nullptr && piece->removed) continue;
      // The aim is the num heaviest cells of the area. With two bees and weights 5, 9 and 7 in
      // scan order, 5 and 9 are taken first, then 7 replaces 5.
      const int weight = cell->CalWeight(grassFlag);
      weights += std::to_string(weight) + "\t";
      // The flag reserves a cell for a bee. Bees of an earlier call that are still in flight keep
      // their targets, so successive calls from CombineExplode spread over different cells.
      if (cell->isBeeFlyToThis) continue;
      if (static_cast<int>(chosen.size()) < num) {
        chosen.push_back(cell);
        cell->isBeeFlyToThis = true;
        continue;
      }
      // Lightest first; among equal weights the earlier choice stays first.
      std::stable_sort(chosen.begin(), chosen.end(), [](const Cell* a, const Cell* b) {
        return a->totalWeight < b->totalWeight;
      });
      // The comparison is strict, so a cell of equal weight does not displace an earlier choice.
      // The displaced cell must lose its reservation, or later bees would go on avoiding it.
      if (chosen.front()->totalWeight < weight) {
        chosen.front()->isBeeFlyToThis = false;
        chosen.front() = cell;
        cell->isBeeFlyToThis = true;
      }
    }
    DebugUtils::Log(DebugType::UI, weights);
  }
  return chosen;
}

void DealElementTool::FlyRemoveOneTarger(Board& board, int row, int col, int num, int type,
                                         bool grassFlag) {
  Cell* self = board.CellAt(row, col);
  if (self == nullptr) return;
  // The bomb disappears at once by being scaled to nothing, while its removal goes through a
  // forced hit so that it does not explode a second time.
  if (Element* bomb = self->element()) {
    bomb->transform().SetLocalScale(engine::Vector3::zero());
    bomb->SetMoving(true);
    PostSingleHit(board, *self, true, true, grassFlag, kBlastDelay);
  }
  const float speed = PlayGameData::Instance().gameConfig.BeeBoomFlySpeed;
  const engine::Vector3 from = ProcessTool::GetPosition(board, row, col);
  for (Cell* target : GetFlyRemoveTarget(board, row, col, num, grassFlag)) {
    const engine::Vector3 to = ProcessTool::GetPosition(board, target->row, target->col);
    // A table without a bee speed lets the bees arrive at once rather than never.
    const float flyTime = speed > 0.0f ? engine::Vector3::Distance(to, from) / speed : 0.0f;
    // Each bee raises the count by one and lowers it on arrival, so the board stays busy until the
    // last one has landed.
    board.SetmovingCount(board.movingCount() + 1);
    BoardMessages::Render(RenderMessageType::SingleBeeExplod,
                          std::make_shared<SingleBeeExplod>(
                              WorldPosition(*self), ContainerOf(board), from,
                              engine::Vector2(static_cast<float>(row), static_cast<float>(col)), to,
                              0.0f, flyTime, &board, type, kBeeAcceleration, speed));
    BoardStep::After(flyTime, [boardHandle = engine::Handle<Board>(&board),
                               targetHandle = engine::Handle<Cell>(target), type, grassFlag] {
      Board* owner = boardHandle.get();
      if (owner == nullptr) return;
      if (Cell* cell = targetHandle.get()) {
        BoardMessages::Render(
            RenderMessageType::BeeHitOne,
            std::make_shared<BeeHitOne>(WorldPosition(*cell), type, ContainerOf(*owner)));
        BeeStrike(*owner, *cell, type, grassFlag);
      }
      // The count is lowered after the strike, so the board does not appear idle between landing
      // and blast. It is lowered even if the target cell is gone, since the raise was made for the
      // bee and not for the cell.
      owner->SetmovingCount(owner->movingCount() - 1);
    });
  }
}

void DealElementTool::RemoveColor(Board& board, int color, Cell& colorSelf, bool grassFlag,
                                  int type) {
  Element* self = colorSelf.element();
  // The bomb is marked before the scan so that it cannot be gathered as one of its own victims.
  // The marks are taken back when the sweep ends.
  if (self != nullptr) {
    self->SetMoving(true);
    self->removed = true;
    self->transform().SetLocalScale(engine::Vector3::zero());
  }
  // Input is shut off for the whole sweep. It comes back through the action handed to the removal
  // list at the end, so that list is posted even when no piece was found.
  SetPlayerCanPlay(false);

  std::vector<ElementRemoveInfo> list;
  std::vector<engine::Handle<Element>> pieces;  // parallel to list
  std::vector<engine::Vector3> positions;
  std::vector<engine::Handle<Element>> struck;
  for (int r = board.levelRowStart; r <= board.levelRowEnd; ++r) {
    for (int c = board.levelColStart; c <= board.levelColEnd; ++c) {
      Cell* cell = board.CellAt(r, c);
      if (cell == nullptr || cell->empty) continue;
      Element* piece = cell->element();
      if (piece == nullptr || piece->color != color || piece->isReadyToBomb || piece->moving() ||
          piece->removed) {
        continue;
      }
      // Covered cells are passed over, bramble excepted: its piece is still aimed at, so that the
      // hit can work on the bramble.
      if (cell->Blocked() && !cell->HaveBramble()) continue;
      piece->exploded = false;
      // Claiming the pieces now keeps matches, swaps and other blasts from taking them while the
      // beams are still travelling.
      piece->SetMoving(true);
      piece->removed = true;
      // Grass is decided per cell: a grassy cell carries the flag even if the bomb does not. The
      // source kFromColorBomb changes one of the arguments RemovePiece gives CreateBomb.
      list.emplace_back(cell, false, true, cell->isHavaGrass || grassFlag, kBlastDelay,
                        std::nullopt, -1, kFromColorBomb);
      pieces.emplace_back(piece);
      positions.push_back(piece->transform().position());
      if (type != -1) struck.emplace_back(piece);
    }
  }
  BoardMessages::Render(
      RenderMessageType::ColorBombExplode,
      std::make_shared<ColorBombExplode>(WorldPosition(colorSelf), &board, std::move(positions),
                                         std::move(struck), type));

  // The number is taken before bramble cells are dropped from the list, because those pieces were
  // sent to the effect as well and lengthen the wait.
  const std::size_t n = list.size();
  float gap = 0.0f;
  if (type != -1) {
    // The beams turn these pieces into bombs; those under bramble are left to the bramble.
    gap = kCombinedColorGap;
    std::vector<ElementRemoveInfo> kept;
    for (ElementRemoveInfo& entry : list) {
      const Cell* cell = entry.cell.get();
      if (cell == nullptr || !cell->HaveBramble()) kept.push_back(std::move(entry));
    }
    list = std::move(kept);
  }
  // Ten pieces give 10 × 0.06 + 1 = 1.6 seconds; with none, the tail of one second remains.
  const float wait = static_cast<float>(n) * kBeamGap + kColorSweepTail;
  BoardStep::After(wait, [boardHandle = engine::Handle<Board>(&board),
                          selfCell = engine::Handle<Cell>(&colorSelf),
                          selfHandle = engine::Handle<Element>(self), list = std::move(list),
                          pieces = std::move(pieces), gap, grassFlag]() mutable {
    Board* owner = boardHandle.get();
    if (owner == nullptr) return;
    Cell* bombCell = selfCell.get();
    // The bomb's marks are lifted only if it still lies in its cell. Without this, the hit posted
    // next would find a moving piece and leave the bomb standing.
    if (Element* bomb = selfHandle.get();
        bomb != nullptr && bombCell != nullptr && bombCell->element() == bomb) {
      bomb->SetMoving(false);
      bomb->removed = false;
    }
    if (bombCell != nullptr)
      PostSingleHit(*owner, *bombCell, false, false, grassFlag, kPlainHitDelay);
    // RemovePiece turns away a piece marked as removed, so the claim is withdrawn just before the
    // list goes out. This runs over the full set, including the bramble pieces that were taken off
    // the list.
    for (const engine::Handle<Element>& piece : pieces) {
      if (Element* p = piece.get()) p->removed = false;
    }
    PostRemoveList(
        *owner, std::move(list), gap, 0.0f, [] { SetPlayerCanPlay(true); }, -1);
  });
}

void DealElementTool::RemoveElement(Board& board, Cell& cell, bool force, bool showAnim,
                                    bool grassFlag, const std::optional<BombInfo>& bombInfo,
                                    int ChangeToBomb, int RemoveFrom, float delay, bool isCollect) {
  if (cell.empty) return;
  Element* piece = cell.element();
  // The order of the cases is the rule: one hit is used up by the first that applies. Bramble and
  // honey come before the piece is looked at, so they take the hit even over an empty cell or a
  // moving piece.
  if (cell.HaveBramble()) {
    ProcessTool::ProcessBramble(board, cell.topElement.get());
  } else if (cell.HaveHoney()) {
    ProcessTool::ProcessHoney(board, cell.topElement.get());
  } else if (piece == nullptr || piece->moving()) {
    // With nothing at rest to strike, the hit passes through to the layer below: grass is spread
    // or, without the flag, the ice is damaged.
    if (grassFlag) {
      ProcessTool::ProcessGrass(board, cell);
    } else {
      ProcessTool::ProcessIce(board, cell.bottomElement.get());
    }
  } else if (piece->color == 22) {
    ProcessTool::ProcessJewel(board, cell);
  } else if (piece->color == 23) {
    // A butterfly is freed only by clearing the honey over it.
  } else if (piece->color == 24) {
    ProcessTool::ProcessCat(board, cell);
  } else if (piece->color == 25) {
    ProcessTool::ProcessFish(board, cell);
  } else if (cell.HaveBox()) {
    ProcessTool::ProcessBox(board, piece);
  } else if (cell.HaveButton()) {
    ProcessTool::ProcessButton(board, piece);
  } else if (cell.HaveTreasure()) {
    // Colours 51 and 52 mark the treasures handled by ProcessTreasure; other colours in a treasure
    // cell go to ProcessNullTreasure.
    if (piece->color == 51 || piece->color == 52) {
      ProcessTool::ProcessTreasure(board, piece);
    } else {
      ProcessTool::ProcessNullTreasure(board, piece);
    }
  } else if (cell.HaveWhitCloud()) {
    ProcessTool::ProcessWhiteCloud(board, piece);
  } else if (cell.HaveBlackCloud()) {
    ProcessTool::ProcessBlackCloud(board, piece);
  } else if (cell.HaveShell()) {
    ProcessTool::ProcessShell(board, piece);
  } else if (piece->IsBomb() && !piece->exploded && !force) {
    // A bomb caught in a blast goes off instead of vanishing, which gives chain reactions. One
    // that has exploded already, or is hit with force, falls through to the plain removal.
    piece->Explode(grassFlag, -1);
  } else {
    RemovePiece(board, cell, *piece, grassFlag, bombInfo, ChangeToBomb, RemoveFrom, delay,
                isCollect, showAnim);
  }
  // Whatever the hit did, the cell may be chosen by bees again.
  cell.isBeeFlyToThis = false;
}

bool DealElementTool::SwitchElement(Board& board, Element* elem1, Element* elem2, bool checkMatch,
                                    bool isUseGlove) {
  if (elem1 == nullptr || elem2 == nullptr) return false;
  Cell* cell1 = elem1->OwnCell();
  Cell* cell2 = elem2->OwnCell();
  // All refusals come before the first change, so a false result leaves cells and pieces as they
  // were.
  if (cell1 == nullptr || cell2 == nullptr || cell1->Blocked() || cell2->Blocked()) return false;
  for (const Cell* cell : {cell1, cell2}) {
    const Element* piece = cell->element();
    if (piece == nullptr || piece->removed || piece->moving()) return false;
  }
  // Two special pieces never swap, except two treasures.
  if (elem1->color > 22 && elem2->color > 22 && !(elem1->IsTreasure() && elem2->IsTreasure())) {
    return false;
  }

  // Both positions are taken before the exchange: each is the starting point of one piece and the
  // goal of the other.
  const engine::Vector3 from1 = ProcessTool::GetPosition(board, cell1->row, cell1->col);
  const engine::Vector3 from2 = ProcessTool::GetPosition(board, cell2->row, cell2->col);
  // The cells change hands at once and the tweens only let the picture catch up. During these 0.2
  // seconds the moving flag keeps the pieces from being swapped again or matched as if at rest.
  cell2->Setelement(elem1);
  cell1->Setelement(elem2);
  for (const auto& [piece, cell] : {std::pair{elem1, cell2}, std::pair{elem2, cell1}}) {
    piece->SetRow(cell->row);
    piece->SetCol(cell->col);
    piece->gameObject().SetName("element" + std::to_string(cell->row) + "_" +
                                std::to_string(cell->col));
  }
  BoardMessages::Render(RenderMessageType::SwitchElement,
                        std::make_shared<game::SwitchElement>(from2, from1, ContainerOf(board)));

  const engine::Handle<Board> boardHandle(&board);
  const engine::Handle<Element> first(elem1);
  const engine::Handle<Element> second(elem2);
  for (const auto& [piece, to] : {std::pair{elem1, from2}, std::pair{elem2, from1}}) {
    piece->SetMoving(true);
    const engine::Handle<Element> mover(piece);
    ExtendMethod::DOGameTweenLocalMove(piece->transform(), to.x, to.y, to.z, kSwapTime)
        ->OnComplete([boardHandle, mover, first, second, checkMatch, isUseGlove] {
          ArriveFromSwap(boardHandle, mover, first, second, checkMatch, isUseGlove);
        });
  }
  return true;
}

void DealElementTool::DealSwitchElementEvent(Board& board, Element* elem1, Element* elem2,
                                             bool checkMatch) {
  if (elem1 == nullptr || elem2 == nullptr) return;
  RunningLevel* logic = RunningLevel::Instance();
  // The outcome is also left in the running level's removeTrue, where the latest call overwrites
  // the one before.
  auto match = [&board, logic](Element& piece) {
    const int outcome = RemoveMatchTool::RemoveMatch(board, &piece, false);
    if (logic != nullptr) logic->removeTrue = outcome;
    return outcome;
  };
  const Cell* cell1 = elem1->OwnCell();
  const Cell* cell2 = elem2->OwnCell();
  const bool grassFlag =
      (cell1 != nullptr && cell1->isHavaGrass) || (cell2 != nullptr && cell2->isHavaGrass);
  // Held across the rules, which may remove either piece.
  const engine::Handle<Element> first(elem1);
  const engine::Handle<Element> second(elem2);

  if (elem1->IsBomb() && elem2->IsBomb()) {
    CombineExplode(board, elem1, elem2, grassFlag);
  } else if (elem1->IsBomb() || elem2->IsBomb()) {
    Element& bomb = elem1->IsBomb() ? *elem1 : *elem2;
    Element& other = elem1->IsBomb() ? *elem2 : *elem1;
    // The colour is read before the partner is matched, since the match may remove that piece. The
    // bomb then explodes whether or not the partner matched.
    const int colour = ColourToClear(other);
    if (!other.IsJewel()) match(other);
    bomb.Explode(grassFlag, colour);
  } else {
    bool matched = false;
    // Both pieces are tried even if the first matches, so one swap can make two matches. A jewel
    // does not count here: swapped with a plain piece, it stays only if that piece matches.
    if (!elem1->IsJewel() && match(*elem1) != -1) matched = true;
    if (second && !elem2->IsJewel() && match(*elem2) != -1) matched = true;
    if (!matched) {
      // This is the end of a swap back, which runs without checkMatch. Only drops are checked; a
      // further swap back here would send the pieces to and fro without end.
      if (!checkMatch) {
        if (first) CheckDropUnder(board, *elem1);
        if (second) CheckDropUnder(board, *elem2);
        return;
      }
      BoardEffects::Sound("moving_fail");
      const Direction back = GetHaveElementAndCellTool::GetDirToElements(*elem1, *elem2);
      // The return swap is posted with checkMatch false. Leaving here, ahead of the counters
      // below, makes a failed swap cost no move.
      BoardMessages::Logic(LogicMessageType::SwitchElement,
                           SwitchMessage(&board, elem1, elem2, false, back));
      return;
    }
  }
  // A jewel swapped into place is collected when it stands at the end of its path.
  for (const engine::Handle<Element>& handle : {first, second}) {
    Element* jewel = handle.get();
    if (jewel == nullptr || !jewel->IsJewel()) continue;
    const int outcome = match(*jewel);
    if (outcome == -1 && handle && jewel->type() == 22 &&
        GetHaveElementAndCellTool::CheckCellInNextArea(board, *jewel)) {
      MessageDispatcher::Instance().SendMessage(MessageDispatcherType::JewelArrivalNextArea,
                                                engine::Handle<Board>(&board));
    }
    // One jewel is handled per swap, the first piece taking precedence over the second.
    break;
  }
  if (!checkMatch) {
    if (Element* piece = first.get()) CheckDropUnder(board, *piece);
    if (Element* piece = second.get()) CheckDropUnder(board, *piece);
    return;
  }
  // Reached only by a swap that was checked and had an effect, through a match or a bomb, so this
  // is where a move is counted.
  ++board.moveStep;
  if (logic != nullptr) {
    logic->SetTotleMoveCount(logic->TotleMoveCount() + 1);
    logic->isMoveCountReduce = true;
  }
}

void DealElementTool::CombineExplode(Board& board, Element* elem1, Element* elem2,
                                     bool grassFlag) {
  if (elem1 == nullptr || elem2 == nullptr) return;
  // With both marked as exploded, a hit from the combined blast removes these bombs instead of
  // setting each off by itself.
  elem1->exploded = true;
  elem2->exploded = true;
  Cell* cellA = elem1->OwnCell();
  Cell* cellB = elem2->OwnCell();
  if (cellA == nullptr || cellB == nullptr) return;
  // The combination is centred on the first piece. The second piece's cell is struck separately
  // where the blast might not deal with it.
  const int row = elem1->row();
  const int col = elem1->col();
  const BombKind kind1 = KindOf(*elem1);
  const BombKind kind2 = KindOf(*elem2);
  // The order of the pair does not matter: bee with rocket and rocket with bee take the same
  // branch.
  auto pair = [kind1, kind2](BombKind x, BombKind y) {
    return (kind1 == x && kind2 == y) || (kind1 == y && kind2 == x);
  };
  // The piece of the pair that is not of kind x (the first when both are).
  auto otherThan = [&](BombKind x) -> Element& { return kind1 == x ? *elem2 : *elem1; };

  if (pair(BombKind::Rocket, BombKind::Rocket)) {
    BoardEffects::Sound("boosters_rocket_double");
    RemoveRow(board, row, col, grassFlag, -1);
    RemoveCol(board, row, col, grassFlag, -1);
  } else if (pair(BombKind::Area, BombKind::Rocket)) {
    std::vector<ElementRemoveInfo> list;
    list.emplace_back(cellB, false, true, cellB->isHavaGrass, kPlainHitDelay);
    PostRemoveList(board, std::move(list), 0.0f, 0.0f, nullptr, -1);
    PostBlast(RenderMessageType::CombinAreaAndVHExplode, board, *cellA);
    Element* centre = cellA->element();
    // The centre piece is hidden and frozen until WideCross releases it a second later.
    if (centre != nullptr) {
      centre->SetMoving(true);
      centre->transform().SetLocalScale(engine::Vector3::zero());
    }
    WideCross(board, row, col, grassFlag, engine::Handle<Element>(centre));
  } else if (pair(BombKind::Area, BombKind::Area)) {
    RemoveArea(board, row, col, PlayGameData::Instance().gameConfig.CombineAreaBombNum, grassFlag);
  } else if (pair(BombKind::Fly, BombKind::Fly)) {
    FlyRemove(board, row, col, grassFlag);
    // The flock grows with the bee level: level 2 with a configured 3 sends 6 bees, each striking
    // one plain hit.
    FlyRemoveOneTarger(board, row, col,
                       BeeLevel() * PlayGameData::Instance().gameConfig.CombineBeeBombNum, -1,
                       grassFlag);
  } else if (pair(BombKind::Fly, BombKind::Rocket) || pair(BombKind::Fly, BombKind::Area)) {
    const int carried = otherThan(BombKind::Fly).type();
    std::vector<ElementRemoveInfo> list;
    list.emplace_back(cellA, true, true, grassFlag, kBlastDelay);
    list.emplace_back(cellB, true, true, grassFlag, kBlastDelay);
    PostRemoveList(board, std::move(list), 0.0f, 0.0f, nullptr, -1);
    const int bees = PlayGameData::Instance().gameConfig.BeeBombNum;
    // The first flock carries the other bomb's type, so each landing sets off that blast. Higher
    // bee levels add plain flocks: level 3 gives one loaded and two plain.
    FlyRemoveOneTarger(board, row, col, bees, carried, grassFlag);
    for (int i = 1; i < BeeLevel(); ++i) FlyRemoveOneTarger(board, row, col, bees, -1, grassFlag);
  } else if (pair(BombKind::Colour, BombKind::Colour)) {
    std::vector<ElementRemoveInfo> list;
    // Only the second bomb is struck here; the first is the centre of RemoveAll, which removes it
    // after its own wait.
    list.emplace_back(cellB, false, true, cellB->isHavaGrass, kPlainHitDelay);
    PostRemoveList(board, std::move(list), 0.0f, 0.0f, nullptr, -1);
    RemoveAll(board, row, col, grassFlag);
  } else if (kind1 == BombKind::Colour || kind2 == BombKind::Colour) {
    // The other bomb becomes a plain piece of the chosen colour, which the sweep then takes
    // with the rest, each turned into a bomb of the combination's kind.
    Element& colourBomb = kind1 == BombKind::Colour ? *elem1 : *elem2;
    Element& other = otherThan(BombKind::Colour);
    const BombKind with = KindOf(other);
    const int combination = with == BombKind::Fly ? 10 : with == BombKind::Rocket ? kRandomRocket : 13;
    const int colour = GetHaveElementAndCellTool::GetRandomColorInBoard(board);
    // Both values must change: RemoveColor selects by colour, while KindOf and the removal count
    // go by type. With one left as it was, the piece would be half bomb, half plain.
    other.color = colour;
    other.SetType(colour);
    if (Cell* self = colourBomb.OwnCell()) RemoveColor(board, colour, *self, grassFlag, combination);
  }
}

}  // namespace game
