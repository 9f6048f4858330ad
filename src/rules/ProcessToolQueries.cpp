// Cell positions, the list helpers and the target queries.
#include "rules/ProcessToolQueries.h"

#include <algorithm>

#include "board/Board.h"
#include "core/config/PlayGameData.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "rules/RunningLevel.h"

namespace game {

// Turns board cells into container coordinates, maps piece codes to target slots and answers what
// the running level still wants. Column drives x and row drives y, so a higher row lies at a
// larger y. The target queries go through TargetSlotOf first and then read the running level
// without changing it; with no level running, collecting counts as finished and no code is a
// target.
engine::Vector3 ProcessToolQueries::GetPosition(const Board& board, int row, int col) {
  return {static_cast<float>(col) * Board::CellSize + board.offsetx,
          static_cast<float>(row) * Board::CellSize + board.offsety, 0.0f};
}

// A piece moving Left into (row, col) starts one column to the right, hence col + 1; moving Up
// into row 3 starts at row 2.
engine::Vector3 ProcessToolQueries::GetPositionByDirection(const Board& board, int row, int col,
                                                    Direction direction) {
  switch (direction) {
    case Direction::Left: return GetPosition(board, row, col + 1);
    case Direction::Right: return GetPosition(board, row, col - 1);
    case Direction::Up: return GetPosition(board, row - 1, col);
    case Direction::Down: return GetPosition(board, row + 1, col);
    default: return engine::Vector3::zero();
  }
}

int ProcessToolQueries::TargetSlotOf(int code, bool withCat) {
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

bool ProcessToolQueries::isCollectFinish(int code) {
  const int slot = TargetSlotOf(code, false);
  if (slot < 0) return true;
  const RunningLevel* logic = RunningLevel::Instance();
  if (logic == nullptr) return true;
  const std::vector<int>& left = logic->levelData.targetListByCollect;
  // A slot past the end of the list counts as finished, like a count of 0.
  return static_cast<std::size_t>(slot) >= left.size() || left[static_cast<std::size_t>(slot)] < 1;
}

bool ProcessToolQueries::ElementInTargetState(int code) {
  const int slot = TargetSlotOf(code, false);
  if (slot < 0) return false;
  const RunningLevel* logic = RunningLevel::Instance();
  // The search below starts at index 1 and never compares entry 0, so fewer than two entries means
  // no targets.
  if (logic == nullptr || logic->tarIDArray.size() < 2) return false;
  return std::find(logic->tarIDArray.begin() + 1, logic->tarIDArray.end(), slot) !=
         logic->tarIDArray.end();
}

int ProcessToolQueries::GetCoinNumByBombType(int type) {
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

std::vector<engine::Vector2>& ProcessToolQueries::DelReapetVec2(std::vector<engine::Vector2>& list) {
  // Reversing first makes the last occurrence the first one met, which the loops keep: A B A loses
  // its leading A and comes back as B A.
  std::reverse(list.begin(), list.end());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Walking j downwards means an erase shifts only items already compared.
    for (std::size_t j = list.size() - 1; j > i; --j) {
      if (list[j].x == list[i].x && list[j].y == list[i].y) {
        DebugUtils::Log(DebugType::Other, "存在一个重复元素");
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      }
    }
  }
  std::reverse(list.begin(), list.end());
  return list;
}

}  // namespace game
