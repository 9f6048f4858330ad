// The removal routines of the board's logic messages.
#include "level/BoardRoutines.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/RemoveElementListToBombMessage.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/Handle.h"
#include "rules/DealElementTool.h"
#include "rules/DropAndMoveTool.h"
#include "rules/ProcessTool.h"
#include "tween/TweenManager.h"

namespace game {

namespace {

constexpr int kBombSourceKind = 15;        // a list from the wide cross: bomb drop delay
constexpr float kAfterListWait = 1.0f;     // from the last removal to the list's action
constexpr float kBombArrivalLead = 0.03f;  // the bomb is made just before the flights land
constexpr float kTargetFlightGap = 0.08f;

// A cell named twice is removed once, at its first place in the list.
void DropRepeatedCells(std::vector<ElementRemoveInfo>& list) {
  std::vector<ElementRemoveInfo> kept;
  kept.reserve(list.size());
  for (ElementRemoveInfo& entry : list) {
    bool seen = false;
    for (const ElementRemoveInfo& earlier : kept) seen = seen || earlier.cell == entry.cell;
    if (!seen) kept.push_back(std::move(entry));
  }
  list = std::move(kept);
}

bool IsPlainOrTreasure(const Element& piece) { return piece.IsStandard() || piece.IsTreasure(); }

void Remove(Board& board, Cell& cell, const ElementRemoveInfo& entry, int ChangeToBomb,
            int RemoveFrom, float delay) {
  DealElementTool::RemoveElement(board, cell, entry.force, entry.showAnim, entry.grassFlag,
                                 entry.bombInfo, ChangeToBomb, RemoveFrom, delay, false);
}

}  // namespace

engine::Routine BoardRoutines::DealElment(UpdateManager& loop, RemoveElementListMessage message) {
  std::vector<ElementRemoveInfo> list = std::move(message.list);
  DropRepeatedCells(list);
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  const float dropDelay =
      message.removeFromType == kBombSourceKind ? tuning.BombDropdelayTime : tuning.DropdelayTime;

  // Pieces another removal already took, or that are about to become a bomb, are left out; the
  // rest are held busy until their turn.
  for (std::size_t i = list.size(); i-- > 0;) {
    const Cell* cell = list[i].cell.get();
    Element* piece = cell != nullptr ? cell->element() : nullptr;
    if (piece == nullptr || !cell->isTopElementClear() || !IsPlainOrTreasure(*piece)) continue;
    if (piece->removed) {
      piece->SetMoving(false);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (piece->isReadyToBomb) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      piece->SetMoving(true);
    }
  }

  co_await loop.WaitGameTime(message.delayStartTime);
  BoardEffects::Sound("elements_match");
  // Earlier target pieces fly above later ones.
  int layer = static_cast<int>(list.size()) + 2;
  for (const ElementRemoveInfo& entry : list) {
    Board* board = message.board.get();
    if (board == nullptr) co_return;
    if (Cell* cell = entry.cell.get()) {
      Element* piece = cell->element();
      if (piece != nullptr && !ProcessTool::isCollectFinish(piece->type()) &&
          cell->isTopElementClear()) {
        --layer;
        if (piece->IsJewel()) {
          if (!piece->moving()) ProcessTool::ProcessJewel(*board, *cell);
        } else if (!piece->removed && piece->IsStandard()) {
          ProcessTool::UpdateTargetState(*board, piece->type(), layer, piece);
        }
      }
      Element* current = cell->element();
      const bool landing = current != nullptr && current->isMoveToTargetCell;
      if (landing) {
        // Still falling into the cell: it is hit where it was going, so its flight ends here and
        // no landing comes after the removal.
        tween::TweenManager::KillTarget(&current->transform());
        current->transform().SetLocalPosition(ProcessTool::GetPosition(*board, cell->row, cell->col));
        current->isMoveToTargetCell = false;
      }
      const engine::Handle<Element> hit(current);
      if (current != nullptr) current->SetMoving(false);
      Remove(*board, *cell, entry, entry.ChangeToBomb, entry.RemoveFrom, dropDelay);
      // One the hit did not take goes on as its landing would have let it.
      if (landing && hit && cell->element() == hit.get() && !hit->removed) {
        DropAndMoveTool::CheckDrop(*board, *cell);
      }
    }
    if (message.delayTime > 0.0f) co_await loop.WaitGameTime(message.delayTime);
  }

  co_await loop.WaitGameTime(kAfterListWait);
  if (message.action) message.action();
}

engine::Routine BoardRoutines::DealElmentToCreateBomb(UpdateManager& loop,
                                                      RemoveElementListToBombMessage message) {
  const float fly = PlayGameData::Instance().gameConfig.CreateBombSpeed;
  Board* board = message.board.get();
  if (board == nullptr) co_return;
  for (const ElementRemoveInfo& entry : message.list) {
    const Cell* cell = entry.cell.get();
    Element* piece = cell != nullptr ? cell->element() : nullptr;
    if (piece != nullptr && cell->isTopElementClear() && piece->IsStandard())
      piece->SetMoving(true);
  }
  BoardEffects::Sound("elements_match");

  std::optional<ElementRemoveInfo> bombEntry;
  engine::Handle<Element> bombPiece;
  for (const ElementRemoveInfo& entry : message.list) {
    Cell* cell = entry.cell.get();
    if (cell == nullptr) continue;
    if (entry.ChangeToBomb != -1) {
      bombEntry = entry;
      bombPiece = cell->element();
      continue;
    }
    // Its copy flies into the bomb cell meanwhile, for the same time.
    if (Element* piece = cell->element()) piece->SetMoving(false);
    Remove(*board, *cell, entry, entry.ChangeToBomb, -1, fly);
  }
  if (!bombEntry) {
    DebugUtils::LogError(DebugType::Battle, "a bomb group came without the cell of its bomb");
    co_return;
  }

  co_await loop.WaitGameTime(fly - kBombArrivalLead);
  board = message.board.get();
  Cell* bombCell = bombEntry->cell.get();
  if (board == nullptr || bombCell == nullptr) co_return;
  if (Element* piece = bombCell->element()) {
    piece->SetMoving(false);
    piece->isReadyToBomb = false;
  }
  Remove(*board, *bombCell, *bombEntry, bombEntry->ChangeToBomb, -1, bombEntry->delay);

  // One flight per matched piece toward the colour's counter, leaving from the bomb.
  for (int i = message.count; i >= 1; --i) {
    board = message.board.get();
    if (board == nullptr) co_return;
    if (!ProcessTool::isCollectFinish(message.color)) {
      ProcessTool::UpdateTargetState(*board, message.color, i, bombPiece.get());
    }
    co_await loop.WaitGameTime(kTargetFlightGap);
  }
}

}  // namespace game
