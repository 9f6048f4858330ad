// Static rules shared by the board, the match and obstacle rules and the level flow.
#include "rules/ProcessTool.h"

#include "board/Board.h"

namespace game {

engine::Vector3 ProcessTool::GetPosition(const Board& board, int row, int col) {
  return {static_cast<float>(col) * Board::CellSize + board.offsetx,
          static_cast<float>(row) * Board::CellSize + board.offsety, 0.0f};
}

}  // namespace game
