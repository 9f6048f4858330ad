// Listener lists of interface events: order, removal, changes while running.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiEvent.h"
#include "support/LogCapture.h"

namespace engine_test {
namespace {

// Exercises a listener list directly, without the engine fixture: listeners are added and removed
// by id, both between calls and from inside a running one.
TEST(UiEvent, ListenersRunInTheOrderAdded) {
  engine::UiEvent<int> event;
  std::vector<int> heard;
  event.AddListener([&](int v) { heard.push_back(v); });
  const int second = event.AddListener([&](int v) { heard.push_back(v * 10); });
  event.Invoke(2);
  event.RemoveListener(second);
  event.Invoke(3);
  EXPECT_EQ(heard, (std::vector<int>{2, 20, 3}));
  // Id 0 stands for "not added", so the count below stays at one.
  EXPECT_EQ(event.AddListener({}), 0) << "an empty function is not added";
  EXPECT_EQ(event.listenerCount(), 1);
}

TEST(UiEvent, ChangesDuringACallTakeEffectFromTheNextCall) {
  engine::UiEvent<> event;
  int added = 0;
  int self = 0;
  // self is captured by reference because its id is known only after AddListener returns, which is
  // before the first Invoke.
  self = event.AddListener([&] {
    event.AddListener([&] { ++added; });
    event.RemoveListener(self);
  });
  event.Invoke();
  EXPECT_EQ(added, 0);
  event.Invoke();
  EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace engine_test
