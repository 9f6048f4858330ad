// Input: injected events show in the next frame, "this frame" states last one frame.
#include "engine/input/Input.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::PointerState;
using engine::TouchPhase;
using engine::Vector2;

// Checks how injected events turn into per-frame state. Inject calls queue up between frames,
// Step() publishes them, and the queries then answer for that frame. A held button, a resting
// finger and the pointer position carry over to later frames, while presses, releases, keys,
// scrolling and typed text are gone one frame later. Touches also move through phases, so one
// finger's quick press and lift is spread over two frames.
class InputTest : public testing_support::EngineFixture {};

// Reads the primary button in its own Update, as game code does.
class ButtonWatcher : public engine::Component {
 public:
  // Gets one entry per Update, so its length also shows how many frames the component saw.
  std::vector<bool> downs;

 protected:
  void Update() override { downs.push_back(Input::GetMouseButtonDown(0)); }
};

TEST_F(InputTest, PointerDownHeldUpEachLastTheirFrames) {
  auto& watcher = engine::GameObject::Create("w").AddComponent<ButtonWatcher>();
  Input::InjectPointer({100, 200}, PointerState::Down);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(100, 200, 0));

  Input::InjectPointer({110, 190}, PointerState::Held);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(110, 190, 0));

  // With no event in the queue, the last known state and position are carried forward.
  Step();  // nothing injected: still held, same place
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(110, 190, 0));

  Input::InjectPointer({120, 180}, PointerState::Up);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // Five steps give five entries, and only the first frame saw the press. The watcher existed
  // before the first step, so it did not miss it.
  EXPECT_EQ(watcher.downs, (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(InputTest, QuickClickBetweenFramesShowsDownAndUpTogether) {
  Input::InjectPointer({1, 1}, PointerState::Down);
  Input::InjectPointer({1, 1}, PointerState::Up);
  Step();
  // Press and release fall into the same frame, yet both are reported although the button is
  // already up again; otherwise a fast click would be lost.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, StrayReleaseAndOtherButtonsAreIgnored) {
  // Button 0 was never pressed, so its release must not show as an up event.
  Input::InjectPointer({5, 5}, PointerState::Up);
  Input::InjectPointer({5, 5}, PointerState::Down, 1);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(7));
  // An unknown button is turned down during the call itself, which is why the log is checked
  // without a step.
  Input::InjectPointer({5, 5}, PointerState::Down, 9);
  EXPECT_TRUE(log.Contains("pointer button 9"));
}

TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEnded) {
  Input::InjectTouch(3, {10, 20}, TouchPhase::Began);
  // Arrives before any frame has shown the press, so it is held back: the first frame shows Began,
  // the second Ended at (12, 20), and the third has no touch.
  Input::InjectTouch(3, {12, 20}, TouchPhase::Ended);
  Step();
  // Asserts instead of expecting, so the test stops here rather than reading a touch that is not
  // there.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 20));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingerMovesAndRestsWithDeltas) {
  Input::InjectTouch(0, {10, 10}, TouchPhase::Began);
  Step();
  Input::InjectTouch(0, {15, 10}, TouchPhase::Moved);
  Input::InjectTouch(0, {20, 14}, TouchPhase::Moved);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The two moves are merged, and the delta is measured from the previous frame's position: (20 -
  // 10, 14 - 10).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 4));
  // A finger that sends nothing stays in the list as Stationary, with its delta back at zero.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
}

TEST_F(InputTest, TwoFingersInOrderTheyWentDown) {
  Input::InjectTouch(7, {1, 1}, TouchPhase::Began);
  Step();
  // This finger has the lower id but went down later, so it comes second: the index is not sorted
  // by finger id.
  Input::InjectTouch(2, {9, 9}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, MultiTouchOffKeepsOnlyTheFirstFinger) {
  Input::SetMultiTouchEnabled(false);
  Input::InjectTouch(1, {1, 1}, TouchPhase::Began);
  Input::InjectTouch(2, {5, 5}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // The ignored finger stays ignored after the first one lifts.
  Input::InjectTouch(1, {1, 1}, TouchPhase::Ended);
  // Two frames are needed: the first reports finger 1 as Ended, the second drops it from the list.
  Step(2);
  Input::InjectTouch(2, {6, 6}, TouchPhase::Moved);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // Once it lifts, a new press is seen again.
  Input::InjectTouch(2, {6, 6}, TouchPhase::Ended);
  // Both events land in one frame. Finger 2 was never shown, so its lift leaves no Ended entry,
  // and finger 4 is the only touch.
  Input::InjectTouch(4, {3, 3}, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
}

TEST_F(InputTest, KeysAndScrollLastOneFrame) {
  Input::InjectKeyDown(KeyCode::Escape);
  Input::InjectKeyDown(KeyCode::O);
  Input::InjectScroll({0, 1});
  // Scrolling within a frame adds up, 1 + 0.5 = 1.5, instead of the last event winning.
  Input::InjectScroll({0, 0.5f});
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::O));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1.5f));
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, TypedTextLastsOneFrameInOrderWithoutBrokenBytes) {
  Input::InjectText("ab");
  Input::InjectText("\b");
  Input::InjectText("\xD8\xB3\xFF\xD8");  // a Persian letter, a stray byte, half a letter
  Input::InjectText("\n");
  // Still empty, because the text waits for the next frame.
  EXPECT_EQ(Input::inputString(), "");
  Step();
  // The pieces are joined in order. The stray byte and the half letter are dropped, while
  // backspace and line break stay in as characters for the reader to act on.
  EXPECT_EQ(Input::inputString(), "ab\b\xD8\xB3\n");
  Step();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, TouchOutOfRangeIsLoggedAndDefault) {
  // With no touches even index 0 is out of range; the call logs that and returns a default touch.
  const engine::Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(InputTest, EngineResetForgetsEverything) {
  Input::InjectPointer({1, 1}, PointerState::Down);
  Input::InjectTouch(1, {1, 1}, TouchPhase::Began);
  Input::SetMultiTouchEnabled(false);
  // Makes the press and the touch current state, while the key and text below are still queued at
  // the reset, so both kinds must be cleared.
  Step();
  Input::InjectKeyDown(KeyCode::Escape);
  Input::InjectText("x");
  engine::Runtime::Reset();
  // Would publish anything the reset had left in the queue.
  Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_TRUE(Input::multiTouchEnabled());
}

}  // namespace
