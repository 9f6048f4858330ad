// Static rules shared by the board, the match and obstacle rules and the level flow.
#include "rules/ProcessTool.h"

#include <algorithm>
#include <cstddef>

#include "board/Board.h"
#include "core/PlayGameData.h"
#include "level/GameLogic.h"

namespace game {

engine::Vector3 ProcessTool::GetPosition(const Board& board, int row, int col) {
  return {static_cast<float>(col) * Board::CellSize + board.offsetx,
          static_cast<float>(row) * Board::CellSize + board.offsety, 0.0f};
}

engine::Vector3 ProcessTool::GetPositionByDirection(const Board& board, int row, int col,
                                                    Direction direction) {
  switch (direction) {
    case Direction::Left: return GetPosition(board, row, col + 1);
    case Direction::Right: return GetPosition(board, row, col - 1);
    case Direction::Up: return GetPosition(board, row - 1, col);
    case Direction::Down: return GetPosition(board, row + 1, col);
    default: return engine::Vector3::zero();
  }
}

int ProcessTool::TargetSlotOf(int code, bool withCat) {
  if (code >= 1 && code <= 7) return code - 1;
  if (code >= 1000000 && code <= 1500000) return 7;
  switch (code) {
    case 600: return 8;
    case 23: return 9;
    case 22: return 10;
    case 41:
    case 42:
    case 43: return 11;
    case 51:
    case 52: return 12;
    case 24: return withCat ? 13 : -1;
    default: return -1;
  }
}

bool ProcessTool::isCollectFinish(int code) {
  const int slot = TargetSlotOf(code, false);
  if (slot < 0) return true;
  const GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr) return true;
  const std::vector<int>& left = logic->levelData.targetListByCollect;
  return static_cast<std::size_t>(slot) >= left.size() || left[static_cast<std::size_t>(slot)] < 1;
}

bool ProcessTool::ElementInTargetState(int code) {
  const int slot = TargetSlotOf(code, false);
  if (slot < 0) return false;
  const GameLogic* logic = GameLogic::Instance();
  if (logic == nullptr || logic->tarIDArray.size() < 2) return false;
  return std::find(logic->tarIDArray.begin() + 1, logic->tarIDArray.end(), slot) !=
         logic->tarIDArray.end();
}

int ProcessTool::GetCoinNumByBombType(int type) {
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  switch (type) {
    case 10: return tuning.flyBombCoin;
    case 11: return tuning.HBombCoin;
    case 12: return tuning.VBombCoin;
    case 13: return tuning.ABombCoin;
    case 14: return tuning.colorBombCoin;
    default: return 0;
  }
}

void ProcessTool::UpdateTargetState(Board&, int code, int, Element*) {
  const int slot = TargetSlotOf(code, true);
  GameLogic* logic = GameLogic::Instance();
  if (slot < 0 || logic == nullptr) return;
  std::vector<int>& left = logic->levelData.targetListByCollect;
  if (static_cast<std::size_t>(slot) < left.size()) --left[static_cast<std::size_t>(slot)];
}

void ProcessTool::UpdateSkillPower(Board&, int, Cell&) {}

}  // namespace game
