// What a hit does to each obstacle, and the damage a removed piece does beside it.
#include "rules/ProcessTool.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/CellCode.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/ActiveShellInfo.h"
#include "board/messages/ProcessBlackCloud.h"
#include "board/messages/ProcessBox.h"
#include "board/messages/ProcessBramble.h"
#include "board/messages/ProcessGrass.h"
#include "board/messages/ProcessHoney.h"
#include "board/messages/ProcessIce.h"
#include "board/messages/ProcessShell.h"
#include "board/messages/ProcessTreasure.h"
#include "board/messages/ProcessWhiteCloud.h"
#include "board/messages/RemoveElementListMessage.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/events/MessageDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Random.h"
#include "engine/objects/Transform.h"
#include "rules/BoardStep.h"
#include "rules/DropAndMoveTool.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/RemoveMatchTool.h"
#include "rules/RunningLevel.h"

namespace game {

namespace {

// How long a hit keeps the board busy before its obstacle goes or stays.
constexpr float kBusyTime = 0.4f;
// Given to each entry of the list that ProcessRound posts.
constexpr float kRoundHitDelay = 0.1f;
// Longer than the side hit's delay, so the buttons of a group break visibly one after another.
constexpr float kChainHitDelay = 0.2f;
constexpr float kChainGap = 0.05f;

// Any code at or below kBrambleFloor means gone, and this one is what an ordinary last hit leaves
// too: 10000 - 1000 = 9000.
constexpr int kBrambleGone = 9000;   // a bramble cleared at once
constexpr int kBrambleFloor = 9999;  // at or below: no bramble left
// Serves both as the code given to honey cleared at once and as its floor. A hit takes 21000 to
// 20000, which stays, and 20000 to 19000, which is gone.
constexpr int kHoneyGone = 19999;
constexpr int kLayerStep = 1000;
constexpr int kIceStep = 100;

// Both ends are included.
bool InRange(int v, int low, int high) { return v >= low && v <= high; }

bool InWindow(const Board& board, int row, int col) {
  return row >= board.levelRowStart && row <= board.levelRowEnd && col >= board.levelColStart &&
         col <= board.levelColEnd;
}

engine::Vector3 WorldPosition(const Element& piece) { return piece.transform().position(); }

// Every +1 needs exactly one -1, which the delayed steps give back. A missed one would leave the
// board counted as moving for good, so callbacks must release on each path where the board still
// exists.
void AddBusy(Board& board, int delta) { board.SetmovingCount(board.movingCount() + delta); }

void PostRemoveList(Board& board, std::vector<ElementRemoveInfo> list, float gap) {
  BoardMessages::Logic(LogicMessageType::RemoveElementList,
                       RemoveElementListMessage(std::move(list), gap, &board, 0.0f, nullptr, -1));
}

// The new code of a level hit: the floor when the cell is marked to go at once, else one less.
// The mark is spent either way.
int LowerByOne(Element& piece, Cell* cell, int floor) {
  // The mark is cleared even for a hit that would have finished the piece anyway, so it cannot
  // leak to the next piece in the cell. With floor 30, code 33 becomes 32, but 30 if the cell was
  // marked.
  bool destroy = false;
  if (cell != nullptr) {
    destroy = cell->DestroyBlock;
    cell->DestroyBlock = false;
  }
  piece.color = destroy ? floor : piece.color - 1;
  return piece.color;
}

// What the end of a level hit does with its piece.
enum class AtFloor { Destroy, Keep };   // whether the cleared piece's object goes
enum class WhenKept { Stay, Drop };     // whether a surviving piece may fall again

// The busy step shared by boxes, buttons, chests and clouds: the piece is out of play for
// kBusyTime, then cleared when its new code reached the floor, or back in play.
void LevelStep(Board& board, Element& piece, Cell* cell, int newCode, int floor, AtFloor atFloor,
               WhenKept whenKept) {
  // The count goes up before the wait starts, so the board is not seen as settled between the hit
  // and its outcome.
  AddBusy(board, +1);
  piece.removed = true;
  // The board, piece or cell may be gone when the time is up, so the callback holds handles and
  // checks each one. newCode is captured by value, so this step judges its own hit even if the
  // piece is struck again meanwhile.
  BoardStep::After(kBusyTime, [boardHandle = engine::Handle<Board>(&board),
                               pieceHandle = engine::Handle<Element>(&piece),
                               cellHandle = engine::Handle<Cell>(cell), newCode, floor, atFloor,
                               whenKept] {
    Board* owner = boardHandle.get();
    if (owner == nullptr) return;
    // Released before the piece is checked, so the count stays balanced when the piece has
    // vanished during the wait.
    AddBusy(*owner, -1);
    Element* p = pieceHandle.get();
    Cell* c = cellHandle.get();
    if (p == nullptr) return;
    if (newCode <= floor && c != nullptr && c->element() != nullptr) {
      p->SetMoving(false);
      // The cell is emptied only while it still holds this piece; another one may have taken the
      // place.
      if (c->element() == p) c->Setelement(nullptr);
      if (atFloor == AtFloor::Destroy) BoardEffects::Destroy(*p);
      return;
    }
    p->removed = false;
    // The piece must be back in play before this call, which may send it on at once.
    if (whenKept == WhenKept::Drop && c != nullptr) DropAndMoveTool::CheckDrop(*owner, *c);
  });
}

// A piece whose cover has just gone: during the end bonus a bomb goes off where it stands, a
// shell comes alive, and the piece may fall. Whether it is still in its cell afterwards.
enum class Freed { Fell, Stayed, Exploded };

// Tries the bonus explosion first and returns on it, so an exploding bomb is not also asked to
// fall. Callers need the result because the piece may have left the cell or gone off, and must not
// be used blindly afterwards.
Freed FreePiece(Board& board, Cell& cell, Element& piece) {
  const RunningLevel* logic = RunningLevel::Instance();
  if (logic != nullptr && logic->BombAutoBomb() && piece.IsBomb() && !piece.exploded) {
    piece.Explode(cell.isHavaGrass, -1);
    return Freed::Exploded;
  }
  if (piece.IsShell()) {
    BoardMessages::Render(RenderMessageType::ActiveShell,
                          std::make_shared<ActiveShellInfo>(engine::Handle<Element>(&piece), true));
  }
  DropAndMoveTool::CheckDrop(board, cell);
  // CheckDrop may have sent the piece on, so the cell's present content is compared with the piece
  // it started with.
  return cell.element() == &piece ? Freed::Stayed : Freed::Fell;
}

enum class Cover { Bramble, Honey };

// The end of a cover's hit: a cleared cover lets its cell refill or its piece go free.
void CoverStep(Board& board, Element& cover, int newCode, Cover kind) {
  // Unlike LevelStep, the cover is not flagged as removed during the wait. The cell is taken from
  // the cover now, because the cover itself may no longer exist when the step runs.
  AddBusy(board, +1);
  BoardStep::After(kBusyTime, [boardHandle = engine::Handle<Board>(&board),
                               coverHandle = engine::Handle<Element>(&cover),
                               cellHandle = engine::Handle<Cell>(cover.OwnCell()), newCode, kind] {
    Board* owner = boardHandle.get();
    if (owner == nullptr) return;
    AddBusy(*owner, -1);
    Cell* cell = cellHandle.get();
    const int floor = kind == Cover::Bramble ? kBrambleFloor : kHoneyGone;
    // A cover with levels left needs nothing more: its piece stays held. For a bramble, 10000 is
    // above 9999 and stops here, while 9000 goes on.
    if (cell == nullptr || newCode > floor) return;
    // The render side has destroyed a cleared cover already, which leaves the layer empty.
    if (cell->topElement.get() == coverHandle.get()) cell->topElement = nullptr;
    // A butterfly freed from honey is collected at once, which empties the cell, so it is neither
    // dropped nor matched.
    if (kind == Cover::Honey && cell->HaveButterfly()) {
      ProcessTool::ProcessButterFly(*owner, cell->element());
      return;
    }
    Element* piece = cell->element();
    // Nothing was under the cover, so the cell that was closed until now asks upstream for a
    // piece.
    if (piece == nullptr) {
      DropAndMoveTool::CheckUpDrop(*owner, *cell);
      return;
    }
    if (kind == Cover::Bramble) {
      // A piece that is already moving or being removed is left to the step that owns it.
      if (!piece->removed && !piece->moving()) FreePiece(*owner, *cell, *piece);
      return;
    }
    // FreePiece can set off effects that destroy the piece, so a handle is taken first and tested
    // before the match. The shell question is asked beforehand for the same reason.
    const engine::Handle<Element> pieceHandle(piece);
    const bool shell = piece->IsShell();
    // Honey holds a piece that may now stand in a match without having moved.
    if (FreePiece(*owner, *cell, *piece) == Freed::Stayed && !shell && pieceHandle) {
      RemoveMatchTool::RemoveMatch(*owner, pieceHandle.get(), false);
    }
  });
}

// A cover's new code: the level below, or gone at once when the cell is marked.
int LowerCover(Element& cover, int gone) {
  // Takes a whole layer per hit: 11000 becomes 10000, while a marked cell goes straight to the
  // given code. The mark is spent as in LowerByOne.
  Cell* cell = cover.OwnCell();
  bool destroy = false;
  if (cell != nullptr) {
    destroy = cell->DestroyBlock;
    cell->DestroyBlock = false;
  }
  cover.color = destroy ? gone : cover.color - kLayerStep;
  return cover.color;
}

// Whether a neighbour of a removed piece is one the removal damages from the side.
bool TakesSideHit(const Cell& cell) {
  // Covers without an entry here, such as brambles, are not damaged by a removal beside them, nor
  // is ice. The last test reads the code directly and so needs the null check before it.
  return cell.HaveButton() || cell.HaveBox() || cell.HaveWhitCloud() || cell.HaveBlackCloud() ||
         cell.HaveHoney() || cell.HaveShell() || cell.HaveTreasure() ||
         (cell.element() != nullptr && cell.element()->color == 25);
}

// Whether the bomb behind a removal reaches the cell anyway.
bool BombReaches(const BombInfo& bomb, const Cell& cell) {
  // Types 11 and 12 clear one line, so a single row or column number decides.
  switch (bomb.type) {
    case 11: return cell.row == bomb.bombColOrRow;
    case 12: return cell.col == bomb.bombColOrRow;
    default:
      // In these corners x holds the row and y the column. With posLeftUP (6, 2) and posRightDown
      // (4, 4), the blast covers rows 4 to 6 and columns 2 to 4, edges included.
      return static_cast<float>(cell.row) >= bomb.posRightDown.x &&
             static_cast<float>(cell.row) <= bomb.posLeftUP.x &&
             static_cast<float>(cell.col) >= bomb.posLeftUP.y &&
             static_cast<float>(cell.col) <= bomb.posRightDown.y;
  }
}

// The window's cells, column by column, each column bottom up.
template <class Visit>
void ForWindowByColumn(const Board& board, Visit visit) {
  for (int col = board.levelColStart; col <= board.levelColEnd; ++col) {
    for (int row = board.levelRowStart; row <= board.levelRowEnd; ++row) {
      if (Cell* cell = board.CellAt(row, col)) visit(*cell);
    }
  }
}

// A piece beside a cloud that the cloud may grow into.
Element* GrowablePiece(const Cell& cell) {
  // A cell with a cover gives null even if it holds a piece, so clouds do not grow under brambles
  // or honey.
  if (!cell.isTopElementClear()) return nullptr;
  return cell.element();
}

template <class T>
T* PickOne(const std::vector<T*>& list) {
  // An empty list must be caught first, as there is no valid index to draw. An entry listed twice
  // has twice the chance.
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// When a button breaks, each button touching it is marked and broken in its own removal, which
// repeats this from there: a touching group falls one button after another.
void RunButtonChain(Board& board, const Element& button) {
  for (Cell* next : GetHaveElementAndCellTool::GetCellAround4(board, button.row(), button.col())) {
    Element* piece = next->element();
    // The piece is read only after HaveButton has answered, so an empty neighbour does no harm.
    // Skipping marked buttons is what ends the chain, since touching buttons would otherwise keep
    // calling each other.
    if (!next->HaveButton() || piece->isReadyToRemove) continue;
    piece->isReadyToRemove = true;
    // Makes LowerByOne take the neighbour to its floor whatever its level, so a button at 74
    // breaks in this one hit.
    next->DestroyBlock = true;
    std::vector<ElementRemoveInfo> list;
    list.emplace_back(next, false, true, false, kChainHitDelay);
    PostRemoveList(board, std::move(list), kChainGap);
  }
}

void HideRopes(Element& button) {
  // The four pictures are separate objects beside the button, and any of them may be absent.
  for (const auto* rope : {&button.LeftXian, &button.RightXian, &button.UpXian, &button.DownXian}) {
    if (engine::GameObject* picture = rope->get(); picture != nullptr && picture->activeSelf()) {
      picture->SetActive(false);
    }
  }
}

}  // namespace

// ---- Covers and the bottom layer ----------------------------------------------------------

void ProcessTool::ProcessBramble(Board& board, Element* element) {
  // Lowers the code first, then tells the render side, then starts the timed step. The step counts
  // on a cleared cover having been handled by the render side during the wait. The message type is
  // written with game:: because this method has the same name and hides it.
  if (element == nullptr) return;
  const int newCode = LowerCover(*element, kBrambleGone);
  BoardMessages::Render(RenderMessageType::ProcessBramble,
                        std::make_shared<game::ProcessBramble>(engine::Handle<Element>(element),
                                                               WorldPosition(*element)));
  CoverStep(board, *element, newCode, Cover::Bramble);
}

// Follows the bramble's course with honey's codes. The difference lies in CoverStep, where a
// butterfly is collected and a freed piece is tried for a match.
void ProcessTool::ProcessHoney(Board& board, Element* element) {
  if (element == nullptr) return;
  const int newCode = LowerCover(*element, kHoneyGone);
  BoardMessages::Render(RenderMessageType::ProcessHoney,
                        std::make_shared<game::ProcessHoney>(engine::Handle<Element>(element),
                                                             WorldPosition(*element)));
  CoverStep(board, *element, newCode, Cover::Honey);
}

// Hits do not consult the DestroyBlock mark: one hit always takes one layer.
void ProcessTool::ProcessIce(Board& board, Element* element) {
  if (element == nullptr) return;
  const int before = element->color;
  // Accepts codes 100 to 300: 300 drops to 200, and 100 drops to 0. Testing the new code before it
  // is stored leaves other bottom pieces untouched.
  const int newCode = before - kIceStep;
  // Anything else in the bottom layer (grass, belts, cat paths) is not ice.
  if (newCode < 0 || newCode > 2 * kIceStep) return;
  element->color = newCode;
  BoardMessages::Render(RenderMessageType::ProcessIce,
                        std::make_shared<game::ProcessIce>(engine::Handle<Element>(element),
                                                           WorldPosition(*element), before));
  AddBusy(board, +1);
  BoardStep::After(kBusyTime, [boardHandle = engine::Handle<Board>(&board),
                               iceHandle = engine::Handle<Element>(element),
                               cellHandle = engine::Handle<Cell>(element->OwnCell()), newCode] {
    Board* owner = boardHandle.get();
    if (owner == nullptr) return;
    // Below one full step no ice is left. 200 - 100 = 100 still stands, while 100 - 100 = 0 clears
    // it.
    if (newCode < kIceStep) {
      Cell* cell = cellHandle.get();
      Element* ice = iceHandle.get();
      if (cell != nullptr && cell->bottomElement.get() == ice) cell->bottomElement = nullptr;
      if (ice != nullptr) BoardEffects::Destroy(*ice);
      // Runs after the bottom layer is emptied, because the vase test looks for ice still in the
      // cells. Called earlier, it would find this ice and leave the vase uncollected.
      GetIceCollectNum(*owner);
    }
    // Released last, so the board still counts as busy while finished vases are being collected.
    AddBusy(*owner, -1);
  });
}

void ProcessTool::ProcessGrass(Board& board, Cell& cell) {
  // Grass is laid once per cell, so repeated hits neither count the target again nor send a second
  // message.
  if (cell.isHavaGrass) return;
  // The bottom layer holds one piece: grass laid now would hide the ice from its own hits and
  // from the vase over it. The hit breaks a layer of ice instead; the grass comes once none is left.
  if (cell.HaveIce()) {
    ProcessIce(board, cell.bottomElement.get());
    return;
  }
  // Set along with the target count; the flag is what makes a second call return early.
  cell.isHavaGrass = true;
  BoardMessages::Render(RenderMessageType::ProcessGrass,
                        std::make_shared<game::ProcessGrass>(engine::Handle<Board>(&board), cell.row,
                                                             cell.col));
  UpdateTargetState(board, 600, 0, nullptr);
}

// ---- Shell, fish, cat, jewel, butterfly -----------------------------------------------------

void ProcessTool::ProcessShell(Board& board, Element* element) {
  // The shell has no levels, so a single hit removes it. It is flagged at once but keeps its cell
  // for the busy time, which stops another piece from taking the place early.
  if (element == nullptr) return;
  BoardMessages::Render(RenderMessageType::ProcessShell,
                        std::make_shared<game::ProcessShell>(engine::Handle<Element>(element),
                                                             WorldPosition(*element)));
  AddBusy(board, +1);
  element->removed = true;
  BoardStep::After(kBusyTime, [boardHandle = engine::Handle<Board>(&board),
                               shellHandle = engine::Handle<Element>(element),
                               cellHandle = engine::Handle<Cell>(element->OwnCell())] {
    Board* owner = boardHandle.get();
    if (owner == nullptr) return;
    Element* shell = shellHandle.get();
    // The cell is let go before the object is destroyed, so it does not keep pointing at a piece
    // that is on its way out.
    if (Cell* cell = cellHandle.get(); cell != nullptr && shell != nullptr && cell->element() == shell) {
      cell->Setelement(nullptr);
    }
    if (shell != nullptr) BoardEffects::Destroy(*shell);
    AddBusy(*owner, -1);
  });
}

void ProcessTool::ProcessFish(Board&, Cell& cell) {
  Element* fish = cell.element();
  if (fish == nullptr) return;
  // Each hit adds 3 up to a limit of 7: from 0 the count goes 3, 6, 7. The fish stays in its cell.
  fish->FindFishCount = std::clamp(fish->FindFishCount + 3, 0, 7);
  // The fish borrows the shell's message payload; the message type tells the receiver which one it
  // is.
  BoardMessages::Render(RenderMessageType::ProcessFish,
                        std::make_shared<game::ProcessShell>(engine::Handle<Element>(fish),
                                                             WorldPosition(*fish)));
}

void ProcessTool::ProcessCat(Board& board, Cell& cell) {
  Element* cat = cell.element();
  // A cat already on its way is not counted again by a second hit.
  if (cat == nullptr || cat->removed) return;
  // Counted at the moment of the hit, while the cat is still in its cell. The removed flag that
  // follows is what stops a second count.
  UpdateTargetState(board, 24, 0, cat);
  cat->removed = true;
  AddBusy(board, +1);
  BoardStep::After(kBusyTime, [boardHandle = engine::Handle<Board>(&board),
                               catHandle = engine::Handle<Element>(cat),
                               cellHandle = engine::Handle<Cell>(&cell)] {
    Board* owner = boardHandle.get();
    if (owner == nullptr) return;
    Cell* c = cellHandle.get();
    Element* piece = catHandle.get();
    // Only the cell is freed here. The cat's object is not destroyed in this step.
    if (c != nullptr && piece != nullptr && c->element() == piece) c->Setelement(nullptr);
    AddBusy(*owner, -1);
  });
}

void ProcessTool::ProcessJewel(Board& board, Cell& cell) {
  Element* jewel = cell.element();
  // It is collected only at the end of a path, so calls for other cells change nothing.
  if (jewel == nullptr || !cell.isTail) return;
  // A spawner of kind 1 makes another only when this count is 0, so the decrement is what allows
  // the next one.
  --board.JewelNum;
  BoardEffects::Sound("collect_ring");
  UpdateTargetState(board, 22, 0, jewel);
  // Read before the cell lets go of the piece. Pieces collected outside the window count towards
  // the target but send no message.
  const bool inWindow = InWindow(board, jewel->row(), jewel->col());
  cell.Setelement(nullptr);
  if (inWindow) {
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::RemoveOneJewel,
                                              engine::Handle<Board>(&board));
  }
}

// Works at once, with no busy time. The owner check keeps the cell's content if another piece has
// taken the place.
void ProcessTool::ProcessButterFly(Board& board, Element* element) {
  if (element == nullptr) return;
  UpdateTargetState(board, 23, 0, element);
  if (Cell* cell = element->OwnCell(); cell != nullptr && cell->element() == element) {
    cell->Setelement(nullptr);
  }
}

// ---- Level obstacles ------------------------------------------------------------------------

void ProcessTool::ProcessBox(Board& board, Element* element) {
  // A box already at 30 is out of range, so a late hit during its busy time is ignored and cannot
  // take it lower.
  if (element == nullptr || !InRange(element->color, 31, 35)) return;
  Cell* cell = element->OwnCell();
  const int newCode = LowerByOne(*element, cell, 30);
  // newCode + 1 is the level just broken: 34 becomes 33 and sends 34. For a box cleared at once it
  // is 31, whatever level it had before.
  BoardMessages::Render(RenderMessageType::ProcessBox,
                        std::make_shared<game::ProcessBox>(engine::Handle<Element>(element),
                                                           WorldPosition(*element), newCode + 1));
  LevelStep(board, *element, cell, newCode, 30, AtFloor::Destroy, WhenKept::Stay);
}

void ProcessTool::ProcessButton(Board& board, Element* element) {
  if (element == nullptr || !InRange(element->color, 71, 74)) return;
  Cell* cell = element->OwnCell();
  const int newCode = LowerByOne(*element, cell, 70);
  // Runs only for the last level. The neighbours are marked and queued while this button is still
  // in place, and its code is already 70, so a hit coming back from them is refused by the range
  // test above.
  if (newCode <= 70) {
    RunButtonChain(board, *element);
    HideRopes(*element);
  }
  BoardMessages::Render(RenderMessageType::ProcessButton,
                        std::make_shared<game::ProcessBox>(engine::Handle<Element>(element),
                                                           WorldPosition(*element), newCode + 1));
  LevelStep(board, *element, cell, newCode, 70, AtFloor::Destroy, WhenKept::Stay);
}

void ProcessTool::ProcessTreasure(Board& board, Element* element) {
  // A chest within its busy time has removed set and takes no further hit, so 52 needs two
  // separate hits to reach 50.
  if (element == nullptr || element->removed || !InRange(element->color, 51, 52)) return;
  Cell* cell = element->OwnCell();
  const int newCode = LowerByOne(*element, cell, 50);
  BoardMessages::Render(RenderMessageType::ProcessTreasure,
                        std::make_shared<game::ProcessTreasure>(engine::Handle<Element>(element),
                                                                WorldPosition(*element), newCode + 1));
  // The target is counted when the chest breaks, not after the wait, and not once it is already
  // complete.
  if (newCode <= 50 && !isCollectFinish(51)) UpdateTargetState(board, 51, 0, element);
  // A surviving chest may fall: the cell below could have emptied while it was out of play.
  LevelStep(board, *element, cell, newCode, 50, AtFloor::Destroy, WhenKept::Drop);
}

// Runs like the treasure chest with codes 61 and 62, but counts towards no target.
void ProcessTool::ProcessNullTreasure(Board& board, Element* element) {
  if (element == nullptr || !InRange(element->color, 61, 62)) return;
  Cell* cell = element->OwnCell();
  const int newCode = LowerByOne(*element, cell, 60);
  BoardMessages::Render(RenderMessageType::ProcessNullTreasure,
                        std::make_shared<game::ProcessTreasure>(engine::Handle<Element>(element),
                                                                WorldPosition(*element), newCode + 1));
  LevelStep(board, *element, cell, newCode, 60, AtFloor::Destroy, WhenKept::Drop);
}

void ProcessTool::ProcessWhiteCloud(Board& board, Element* element) {
  if (element == nullptr) return;
  Cell* cell = element->OwnCell();
  // One level above the floor is 41, so a cloud at that code goes with a single hit.
  const int newCode = LowerByOne(*element, cell, 40);
  BoardMessages::Render(RenderMessageType::ProcessWhiteCloud,
                        std::make_shared<game::ProcessWhiteCloud>(engine::Handle<Element>(element),
                                                                  WorldPosition(*element)));
  UpdateTargetState(board, 41, 0, element);
  if (RunningLevel* logic = RunningLevel::Instance()) {
    // The count and the flag belong to the running level, which may be absent; the cloud is
    // cleared either way.
    --logic->currentWhiteCloudNum;
    logic->isDestroyWhiteCloud = true;
  }
  // The render side hides the cloud; its object stays.
  LevelStep(board, *element, cell, newCode, 40, AtFloor::Keep, WhenKept::Stay);
}

void ProcessTool::ProcessBlackCloud(Board& board, Element* element) {
  if (element == nullptr || !InRange(element->color, 42, 43)) return;
  RunningLevel* logic = RunningLevel::Instance();
  // Set for any accepted hit, even one that only lowers the cloud from 43 to 42.
  if (logic != nullptr) logic->isDestroyBlackCloud = true;
  Cell* cell = element->OwnCell();
  const int newCode = LowerByOne(*element, cell, 41);
  BoardMessages::Render(RenderMessageType::ProcessBlackCloud,
                        std::make_shared<game::ProcessBlackCloud>(engine::Handle<Element>(element),
                                                                  WorldPosition(*element)));
  if (newCode >= 42) return;  // a level-2 cloud drops to level 1 and stays
  UpdateTargetState(board, 42, 0, element);
  // Reached only when the cloud is really gone: from 42, or from 43 in a marked cell. The pointer
  // is the one fetched at the top, so the flag and the count go to the same level object.
  if (logic != nullptr) --logic->currentBlackCloudNum;
  LevelStep(board, *element, cell, newCode, 41, AtFloor::Keep, WhenKept::Stay);
}

// ---- Damage beside a removed piece ----------------------------------------------------------

void ProcessTool::ProcessRound(Board& board, Cell& cell, const std::optional<BombInfo>& bombInfo) {
  using Tool = GetHaveElementAndCellTool;
  // Looks at the whole grid without regard to flow, so edges give null entries, and cells beyond
  // the window can be hit too.
  Cell* const around[] = {Tool::GetCellUpByNoDir(board, cell.row, cell.col),
                         Tool::GetCellDownByNoDir(board, cell.row, cell.col),
                         Tool::GetCellLeftByNoDir(board, cell.row, cell.col),
                         Tool::GetCellRightByNoDir(board, cell.row, cell.col)};
  std::vector<ElementRemoveInfo> list;
  for (Cell* next : around) {
    if (next == nullptr) continue;
    // The blast itself reaches this one; a side hit would hit it twice.
    if (bombInfo && BombReaches(*bombInfo, *next)) continue;
    if (!TakesSideHit(*next)) continue;
    list.emplace_back(next, false, true, false, kRoundHitDelay);
  }
  // All side hits go out as one list with no gap, so they land together. An empty list is not
  // posted.
  if (!list.empty()) PostRemoveList(board, std::move(list), 0.0f);
}

// ---- Vases --------------------------------------------------------------------------------

bool ProcessTool::VaseCellHasIce(const Cell& cell) { return cell.isInVase && cell.HaveIce(); }

// Searches the whole grid, not just the window, first gathering the cells that report a vase and
// then settling them. It is called after ice has gone, and does nothing for a vase that still has
// ice.
void ProcessTool::GetIceCollectNum(Board& board) {
  std::vector<Cell*> anchors;
  for (int row = 0; row < board.MaxRow; ++row) {
    for (int col = 0; col < board.MaxCol; ++col) {
      if (Cell* cell = board.CellAt(row, col); cell != nullptr && cell->HaveVase()) {
        anchors.push_back(cell);
      }
    }
  }
  for (Cell* anchor : anchors) {
    Element* vase = anchor->lastElement.get();
    if (vase == nullptr) continue;
    // The shape test comes first, so the ice test is made only for codes that describe a vase.
    if (!CellCode::VaseShape(vase->color) || !VaseHasNoIce(board, vase)) continue;
    UpdateTargetState(board, vase->color, 0, vase);
    // Clearing the layer keeps the vase from being counted again when the next ice breaks.
    anchor->lastElement = nullptr;
  }
}

// ---- Growth at the end of a move ------------------------------------------------------------

Element* ProcessTool::GetWhiteCloudTarget(Board& board) {
  // A piece touching several clouds is added once for each, which raises its chance of being
  // picked.
  std::vector<Element*> plain;
  std::vector<Element*> bombs;
  ForWindowByColumn(board, [&](Cell& cell) {
    if (!cell.HaveWhitCloud()) return;
    for (Cell* next : GetHaveElementAndCellTool::GetCellAround4(board, cell.row, cell.col)) {
      Element* piece = GrowablePiece(*next);
      if (piece == nullptr) continue;
      if (InRange(piece->type(), 1, 7)) plain.push_back(piece);
      if (InRange(piece->type(), 10, 14)) bombs.push_back(piece);
    }
  });
  // Bombs are considered only when no plain piece is beside any cloud. With neither, the result is
  // null.
  if (!plain.empty()) return PickOne(plain);
  return PickOne(bombs);
}

// Candidates come in order of preference: clouds of code 42 first, then, if there are fewer than
// two, plain pieces beside the higher clouds. Shuffling happens within each group, so the groups
// keep their order.
std::vector<Element*> ProcessTool::GetBlackCloudTarget(Board& board) {
  std::vector<Element*> levelOne;
  std::vector<Element*> levelTwo;
  ForWindowByColumn(board, [&](Cell& cell) {
    if (!cell.HaveBlackCloud()) return;
    (cell.element()->color == 42 ? levelOne : levelTwo).push_back(cell.element());
  });
  ListRandom(levelOne);
  ListRandom(levelTwo);
  // An empty board of clouds is logged but not fatal: both loops below have nothing to do and the
  // list returns empty.
  if (levelOne.empty() && levelTwo.empty()) DebugUtils::LogError(DebugType::Other, "场上没有乌云！");
  std::vector<Element*> result = levelOne;
  // Two or more low clouds are enough on their own. With exactly one, it stays at the front and
  // neighbours of the higher clouds follow it.
  if (levelOne.size() >= 2) return result;
  std::vector<Element*> beside;
  for (const Element* cloud : levelTwo) {
    for (Cell* next : GetHaveElementAndCellTool::GetCellAround4(board, cloud->row(), cloud->col())) {
      Element* piece = GrowablePiece(*next);
      if (piece != nullptr && InRange(piece->type(), 1, 7)) beside.push_back(piece);
    }
  }
  ListRandom(beside);
  result.insert(result.end(), beside.begin(), beside.end());
  return result;
}

std::vector<Cell*> ProcessTool::GetTreasures(Board& board) {
  std::vector<Cell*> chests;
  ForWindowByColumn(board, [&](Cell& cell) {
    if (cell.HaveTreasure()) chests.push_back(&cell);
  });
  return chests;
}

// ---- Connected buttons --------------------------------------------------------------------

std::vector<Cell*> ProcessTool::GetSameTypeCellNeighbor(Board& board, Cell& cell) {
  // Collects the buttons joined to this cell and marks them on the way. All direct neighbours are
  // marked before the search goes deeper, so branches do not collect each other's cells and the
  // recursion ends. In a row A, B, C with A already marked, starting at A finds B, then C from B,
  // and returns {B, C}.
  std::vector<Cell*> direct;
  for (Cell* next : GetHaveElementAndCellTool::GetCellAround4(board, cell.row, cell.col)) {
    Element* piece = next->element();
    // The starting cell is not marked here, so a neighbour's search can return it too unless its
    // piece is already marked or removed.
    if (!next->HaveButton() || piece->removed || piece->isReadyToRemove) continue;
    piece->isReadyToRemove = true;
    next->DestroyBlock = true;
    direct.push_back(next);
  }
  std::vector<Cell*> further;
  for (Cell* next : direct) {
    const std::vector<Cell*> more = GetSameTypeCellNeighbor(board, *next);
    further.insert(further.end(), more.begin(), more.end());
  }
  DelReapet(further);
  // Direct neighbours stay ahead of those found further out, so the result runs outward from the
  // start.
  direct.insert(direct.end(), further.begin(), further.end());
  return direct;
}

}  // namespace game
