// Test helper: the frame loop stepped by hand.
#include "support/HandSteppedLoop.h"

#include "board/Cell.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"

namespace testing_support {

// Splits every frame into an engine step and a direct call of the loop's update, which is why the
// loop's own object is made inactive first. Only a reference is kept, so the loop must outlive
// this helper.
HandSteppedLoop::HandSteppedLoop(game::UpdateManager& loop) : loop_(loop) {
  loop_.gameObject().SetActive(false);
}

// At the default frame time, 8 frames advance the engine by exactly 1 second. A count of zero or
// less does nothing.
void HandSteppedLoop::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    engine::Runtime::Step(dt);
    loop_.GameLoopUpdate();
  }
}

std::vector<std::pair<int, int>> HandSteppedLoop::CellsOf(const game::RemoveElementListMessage& m) {
  std::vector<std::pair<int, int>> cells;
  for (const game::ElementRemoveInfo& e : m.list) cells.emplace_back(e.cell->row, e.cell->col);
  return cells;
}

}  // namespace testing_support
