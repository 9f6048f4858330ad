// One board of the running level: building it from its level data, reshuffles and the count of
// running moves.
#include "board/Board.h"

#include "board/Cell.h"
#include "core/MessageDispatcher.h"
#include "level/GameLogic.h"

namespace game {

void Board::SetmovingCount(int value) {
  _MovingCount = value;
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  GameLogic* logic = GameLogic::Instance();
  if (logic != nullptr) {
    logic->currentClickCD = 0.0f;
    logic->currentCD = 0.0f;
    logic->currentTipWaitCD = 0.0f;
    logic->currentCheckDieCD = 0.0f;
    logic->StepFinish = 0.0f;
  }
  if (value <= 0) {
    _MovingCount = 0;
    if (logic != nullptr) logic->isTiping = false;
  }
}

Cell* Board::CellAt(int row, int col) const {
  if (row < 0 || col < 0 || row >= static_cast<int>(cells.size())) return nullptr;
  const auto& line = cells[static_cast<std::size_t>(row)];
  if (col >= static_cast<int>(line.size())) return nullptr;
  return line[static_cast<std::size_t>(col)].get();
}

}  // namespace game
