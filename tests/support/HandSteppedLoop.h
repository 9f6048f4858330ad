// Test helper: the frame loop with its object switched off and its game-scene items stepped by
// hand, so the logic messages the board posts stay in the queue for the test to read.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "board/messages/RemoveElementListMessage.h"
#include "core/events/LogicMessageType.h"
#include "core/app/UpdateManager.h"

namespace testing_support {

class HandSteppedLoop {
 public:
  // Clocks compare without rounding at this frame time.
  static constexpr float kFrameTime = 0.125f;

  explicit HandSteppedLoop(game::UpdateManager& loop);

  // Whole engine frames, each followed by one pass of the game-scene items.
  void Frames(int n, float dt = kFrameTime);

  // The posted messages of the kind, in posting order, taken off the queue with all others.
  template <class T>
  std::vector<T> Take(game::LogicMessageType type) {
    std::vector<T> taken;
    for (const game::LogicMessageEvent& m : loop_.logicMessageList) {
      if (m.type != type) continue;
      if constexpr (std::is_constructible_v<game::LogicPayload, T>) {
        taken.push_back(std::get<T>(m.message));
      } else {
        taken.push_back(*std::get<std::shared_ptr<T>>(m.message));
      }
    }
    loop_.logicMessageList.clear();
    return taken;
  }
  std::vector<game::RemoveElementListMessage> TakeLists() {
    return Take<game::RemoveElementListMessage>(game::LogicMessageType::RemoveElementList);
  }
  // The (row, col) of each entry of a removal list, in order.
  static std::vector<std::pair<int, int>> CellsOf(const game::RemoveElementListMessage& m);

 private:
  game::UpdateManager& loop_;
};

}  // namespace testing_support
