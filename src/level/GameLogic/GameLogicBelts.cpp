// The level controller's steps after a counted move: the conveyor belts shift their pieces one
// cell and the hit fish walk their paths toward the cat.
#include <memory>
#include <optional>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/app/ActionUpdate.h"
#include "core/assets/AudioManager.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/app/ExtendMethod.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/BoardStep.h"
#include "rules/DealElementTool.h"
#include "rules/DropAndMoveTool.h"
#include "rules/ProcessTool.h"
#include "rules/RemoveMatchTool.h"

namespace game {

namespace {

// Belt shifts and fish walks both start a tween first and change the cells only when it lands, so
// between start and landing the board still holds the old layout. StartTransporter sends each belt
// cell's two layers through MoveOnBelt, then a per-frame step scrolls the belt texture and checks
// for matches once the pieces are seated. StartFindFish starts MoveFinsh for each fish with steps
// to spend; it takes one step and calls itself again from its callbacks, noting touched cells in
// MovedFishCell. Both end in RemoveMatchOrDrop. The callbacks hold handles and test them again,
// because boards, cells and pieces can be gone by then.
bool Playable(const Cell* cell) { return cell != nullptr && !cell->empty; }

Element* LayerOf(const Cell& cell, bool top) { return top ? cell.topElement.get() : cell.element(); }

// Puts the piece into the cell's layer with the cell's row and column.
void SeatLayer(Cell& cell, Element* piece, bool top) {
  // Only the receiving cell is written; the cell the piece came from keeps its old pointer until
  // another step overwrites or clears it.
  if (top) {
    cell.topElement = piece;
  } else {
    cell.Setelement(piece);
  }
  // A null piece empties the layer and has no row or column to update.
  if (piece != nullptr) {
    piece->SetRow(cell.row);
    piece->SetCol(cell.col);
  }
}

// Moves the piece's object to the cell in `seconds`, then runs `arrived`.
void MoveTo(Element& piece, const Cell& cell, float seconds, std::function<void()> arrived) {
  const engine::Vector3 to = cell.transform().position();
  // The target takes x and y from the cell but z from the piece, so the move does not change its
  // depth.
  const float z = piece.transform().position().z;
  ExtendMethod::DOGameTweenMove(piece.transform(), to.x, to.y, z, seconds)->OnComplete(std::move(arrived));
}

// A look-alike of the piece that slides into the gap and vanishes there.
void SlideCopyInto(Element& piece, const Cell& gap, float seconds) {
  // The copy takes the position, rotation, sprite and sorting order of the piece at this moment,
  // so it has to be made before the real piece is placed at the far end of the gap.
  engine::GameObject& copy = engine::GameObject::Create("BeltCopy", piece.transform().parent());
  copy.transform().SetPosition(piece.transform().position());
  copy.transform().SetRotation(piece.transform().rotation());
  if (const engine::SpriteRenderer* picture = piece.ImgRenderer()) {
    auto& renderer = copy.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(picture->sprite());
    renderer.SetSortingOrder(picture->sortingOrder());
  }
  const engine::Vector3 to = gap.transform().position();
  ExtendMethod::DOGameTweenMove(copy.transform(), to.x, to.y, copy.transform().position().z, seconds)
      ->OnComplete([handle = engine::Handle<engine::GameObject>(&copy)] {
        if (engine::GameObject* left = handle.get()) engine::Object::Destroy(left);
      });
}

}  // namespace

// A match is tried first; only when RemoveMatch returns -1 does the cell go to the drop check. An
// empty cell needs neither.
void GameLogic::RemoveMatchOrDrop(Board& board, Cell& cell) {
  Element* piece = cell.element();
  if (piece == nullptr) return;
  if (RemoveMatchTool::RemoveMatch(board, piece, false) == -1) DropAndMoveTool::CheckDrop(board, cell);
}

// Moves one layer of one cell and never clears `from`: the step that arrives there overwrites it,
// with null if its own source layer was empty.
void GameLogic::MoveOnBelt(Board& board, Cell& from, Cell& next, bool top, float seconds) {
  Element* piece = LayerOf(from, top);
  Cell* arrival = &next;
  if (!Playable(&next)) {
    // Under a gap: out at the last gap cell, back in at the cell after it. A belt that never
    // comes back up is walked at most once round.
    Cell* exit = &next;
    // With a belt A, gap G1, gap G2, B and a piece on A, `exit` starts at G1 and advances to G2,
    // then stops because B is playable; B becomes the arrival. The limit is the cell count of all
    // belts together, which ends the walk on a loop made only of gaps.
    int steps = 0;
    int limit = 0;
    for (const auto& [number, cells] : board.transporterCellDic) limit += static_cast<int>(cells.size());
    while (exit->TransNextCell.get() != nullptr && !Playable(exit->TransNextCell.get()) && steps < limit) {
      exit = exit->TransNextCell.get();
      ++steps;
    }
    arrival = exit->TransNextCell.get();
    // This covers both a belt that ends inside the gap and one that used up the limit. Nothing is
    // scheduled, so the layer stays as it was.
    if (!Playable(arrival)) {
      if (piece != nullptr) {
        DebugUtils::LogError(DebugType::Other, "GameLogic: a belt piece at " + std::to_string(from.row) + "," +
                                                   std::to_string(from.col) + " has no way out of the gap");
      }
      return;
    }
    if (piece != nullptr) {
      // The copy plays the way into the gap while the real piece jumps to the last gap cell and
      // slides out from there, so both halves take the same time.
      SlideCopyInto(*piece, next, seconds);
      piece->transform().SetPosition(exit->transform().position());
    }
  }
  const engine::Handle<Cell> to(arrival);
  // Emptiness travels like a piece: the arrival layer is cleared after the same delay, otherwise
  // it would keep the piece that has just moved on.
  if (piece == nullptr) {
    BoardStep::After(seconds, [to, top] {
      if (Cell* cell = to.get()) SeatLayer(*cell, nullptr, top);
    });
    return;
  }
  MoveTo(*piece, *arrival, seconds, [to, top, p = engine::Handle<Element>(piece)] {
    Cell* cell = to.get();
    if (cell != nullptr && p.get() != nullptr) SeatLayer(*cell, p.get(), top);
  });
}

void GameLogic::StartTransporter(Board& board) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("CarpetMove", 0.1f);
  // Stays raised while the pieces travel and is lowered by the frame step below, after the match
  // checks.
  board.SetmovingCount(board.movingCount() + 1);
  const float s = kBeltTime;
  // Every cell is read before any piece moves: each takes its predecessor's piece on arrival.
  struct Step {
    Cell* from;
    Cell* next;
  };
  std::vector<Step> steps;
  for (const auto& [number, cells] : board.transporterCellDic) {
    for (const engine::Handle<Cell>& handle : cells) {
      Cell* cell = handle.get();
      // Gap cells hold nothing to send, and a cell without a successor is the end of its belt.
      if (cell == nullptr || cell->empty || cell->TransNextCell.get() == nullptr) continue;
      steps.push_back({cell, cell->TransNextCell.get()});
    }
  }
  // Seating waits for the callbacks, so every call in this loop still reads the layers as they
  // were before the shift, whatever the order of the steps.
  for (const Step& step : steps) {
    MoveOnBelt(board, *step.from, *step.next, true, s);
    MoveOnBelt(board, *step.from, *step.next, false, s);
  }

  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  float clock = 0.0f;
  engine::Vector2 offset{0.0f, 0.0f};
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [clock, offset, s, self = engine::Handle<GameLogic>(this), b = engine::Handle<Board>(&board)](float dt) mutable {
        Board* target = b.get();
        if (target == nullptr) return true;
        // With a shift of 0.36 s the texture scrolls until 0.31 s, while the wait lasts until the
        // clock passes 0.41 s. That margin lets the moves land before matches are looked for.
        if (clock < s - 0.05f) {
          for (const auto& material : target->transMatList) {
            if (engine::Material* m = material.get()) m->SetTextureOffset("_MainTex", offset);
          }
        }
        if (clock <= s + 0.05f) {
          clock += dt;
          offset.x += dt;
          return false;
        }
        GameLogic* logic = self.get();
        // Runs only after the whole belt is seated, since a check on a half-shifted belt would see
        // old neighbours. Blocked cells are passed over.
        for (const auto& [number, cells] : target->transporterCellDic) {
          for (const engine::Handle<Cell>& handle : cells) {
            Cell* cell = handle.get();
            if (logic != nullptr && cell != nullptr && !cell->Blocked()) logic->RemoveMatchOrDrop(*target, *cell);
          }
        }
        target->SetmovingCount(target->movingCount() - 1);
        return true;
      }));
}

void GameLogic::StartFindFish(Board& board) {
  std::vector<engine::Handle<Element>> walkers;
  for (const auto& [key, fish] : board.FishCellDic) {
    // The fish are gathered before any of them moves, because a step can remove elements at once
    // and FishCellDic should not be iterated during that.
    if (const Element* f = fish.get(); f != nullptr && f->FindFishCount > 0) walkers.push_back(fish);
  }
  for (const engine::Handle<Element>& fish : walkers) {
    Element* f = fish.get();
    if (f == nullptr) continue;
    ExtendMethod::DOGameTweenScale(f->transform(), 1.0f, 1.0f, 1.0f, kFishStepTime);
    MoveFinsh(board, *f);
  }
}

void GameLogic::MoveFinsh(Board& board, Element& fish) {
  // The step is paid before its outcome is known, so hitting a cover costs as much as walking.
  // With FindFishCount 2, the first call leaves 1 and the call made on arrival leaves 0 and
  // schedules the settling.
  fish.FindFishCount -= 1;
  Cell* fishCell = board.CellAt(fish.row(), fish.col());
  Cell* nextCell = fishCell != nullptr ? fishCell->CatNextCell.get() : nullptr;
  const engine::Handle<GameLogic> self(this);
  const engine::Handle<Board> b(&board);
  const engine::Handle<Element> f(&fish);
  if (nextCell == nullptr) {
    // The path ends here, so leftover steps are dropped and the settling below can be scheduled.
    fish.FindFishCount = 0;
  } else if (nextCell->isTopElementClear()) {
    Element* nextPiece = nextCell->element();
    const engine::Handle<Cell> from(fishCell);
    const engine::Handle<Cell> to(nextCell);
    // The piece ahead changes places with the fish, except on the cat's cell, where it stays.
    const bool pulled = nextPiece != nullptr && !nextCell->isCat();
    if (pulled) {
      MoveTo(*nextPiece, *fishCell, kFishStepTime, [self, from, p = engine::Handle<Element>(nextPiece)] {
        Cell* cell = from.get();
        GameLogic* logic = self.get();
        if (cell == nullptr || p.get() == nullptr || logic == nullptr) return;
        SeatLayer(*cell, p.get(), false);
        logic->MovedFishCell.emplace_back(from, false);
      });
    }
    MoveTo(fish, *nextCell, kFishStepTime, [self, b, f, from, to, hadPiece = nextPiece != nullptr] {
      GameLogic* logic = self.get();
      Board* target = b.get();
      Element* walker = f.get();
      Cell* next = to.get();
      if (logic == nullptr || target == nullptr || walker == nullptr || next == nullptr) return;
      // Reaching the cat ends the walk. The cell left behind is emptied only if it still holds
      // this fish, so a piece seated there meanwhile is kept.
      if (next->isCat()) {
        ProcessTool::ProcessCat(*target, *next);
        Cell* left = from.get();
        engine::Object::Destroy(&walker->gameObject());
        if (left != nullptr && left->element() == walker) left->Setelement(nullptr);
        return;
      }
      if (Element* under = next->bottomElement.get()) {
        engine::Object::Destroy(&under->gameObject());
        next->bottomElement = nullptr;
      }
      // Seating also updates the fish's row and column, which the next MoveFinsh uses to find its
      // cell, so it must come before the call below.
      SeatLayer(*next, walker, false);
      if (!hadPiece) logic->MovedFishCell.emplace_back(from, true);
      if (walker->FindFishCount > 0) logic->MoveFinsh(*target, *walker);
    });
  } else {
    // The cover takes the step; the fish tries again once it is hit.
    DealElementTool::RemoveElement(board, *nextCell, false, true, false, std::nullopt, -1, -1, 0.2f, false);
    // The retry happens only if steps remain after the one spent on the cover.
    BoardStep::After(kFishRetryTime, [self, b, f] {
      GameLogic* logic = self.get();
      Element* walker = f.get();
      if (logic != nullptr && b.get() != nullptr && walker != nullptr && walker->FindFishCount > 0) {
        logic->MoveFinsh(*b.get(), *walker);
      }
    });
  }
  // Only the call that spends the last step goes on; earlier ones leave the settling to their
  // successors.
  if (fish.FindFishCount > 0) return;
  // The 0.23 s delay outlasts the 0.2 s step, so the last move has been noted in MovedFishCell
  // before the list is read.
  BoardStep::After(kFishSettleTime, [self, b] {
    GameLogic* logic = self.get();
    Board* target = b.get();
    if (logic == nullptr || target == nullptr) return;
    // The list is shared by all walking fish, so it is taken whole: whichever settling runs first
    // handles every cell noted so far, and a later one finds only newer entries.
    const auto touched = std::move(logic->MovedFishCell);
    logic->MovedFishCell.clear();
    for (const auto& [handle, leftEmpty] : touched) {
      Cell* cell = handle.get();
      if (cell == nullptr) continue;
      if (leftEmpty) {
        // No piece took the fish's place, so the cell still points at the fish that walked on;
        // this removes the stale pointer.
        cell->Setelement(nullptr);
      } else {
        logic->RemoveMatchOrDrop(*target, *cell);
      }
    }
  });
}

}  // namespace game
