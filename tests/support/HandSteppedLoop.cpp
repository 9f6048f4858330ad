// Test helper: the frame loop stepped by hand.
#include "support/HandSteppedLoop.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace testing_support {

HandSteppedLoop::HandSteppedLoop(game::UpdateManager& loop) : loop_(loop) {
  loop_.gameObject().SetActive(false);
}

void HandSteppedLoop::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    engine::Runtime::Step(dt);
    loop_.GameLoopUpdate();
  }
}

}  // namespace testing_support
