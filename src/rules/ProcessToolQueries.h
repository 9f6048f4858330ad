// The part of ProcessTool the grid queries, the match and drop rules and the board need: cell
// positions, the game's list shuffle and de-duplication, and the target queries. It includes no
// other rule, so the tools below ProcessTool reach it without reaching back up; everyone else
// calls it as ProcessTool::X.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "board/Direction.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

class Board;

class ProcessToolQueries {
 public:
  // The centre of cell (row, col) in the board container's own coordinates.
  static engine::Vector3 GetPosition(const Board& board, int row, int col);
  // The point of the neighbour a piece moving in that direction comes from; (0, 0, 0) for the
  // diagonals and Mix.
  static engine::Vector3 GetPositionByDirection(const Board& board, int row, int col,
                                                Direction direction);

  // The level's target slot a code counts toward, -1 for none. The cat counts only when
  // withCat is set: the target queries below leave it out.
  static int TargetSlotOf(int code, bool withCat);
  // True when the code's slot has nothing left to collect, also for codes of no slot.
  static bool isCollectFinish(int code);
  // True when the code's slot is one of the level's targets.
  static bool ElementInTargetState(int code);
  // Coins a bomb kind is worth at the end of a level; 0 for other kinds.
  static int GetCoinNumByBombType(int type);

  // The game's own shuffle, in place, on a fresh generator per call. Not a uniform shuffle for
  // three or more items; every board choice depends on this exact order of draws.
  template <class T>
  static std::vector<T>& ListRandom(std::vector<T>& list) {
    if (list.size() < 2) return list;
    engine::RandomGenerator generator = engine::Random::NewGenerator();
    const int count = static_cast<int>(list.size());
    for (int i = 0; i <= count - 2; ++i) {
      const int r = generator.Range(0, count);
      int c = generator.Range(0, count);
      while (c == r) c = generator.Range(0, count);
      if (c != i) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(c)]);
    }
    return list;
  }

  // Removes repeated items in place, keeping each first occurrence and the order of the rest.
  template <class T>
  static std::vector<T>& DelReapet(std::vector<T>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      for (std::size_t j = list.size() - 1; j > i; --j) {
        if (list[j] == list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
      }
    }
    return list;
  }

  // Removes repeated points in place (x and y compared exactly), keeping each last occurrence
  // and the order of the rest; each removal is logged.
  static std::vector<engine::Vector2>& DelReapetVec2(std::vector<engine::Vector2>& list);

 protected:
  ProcessToolQueries() = default;
};

}  // namespace game
