// Injected input becomes frame state at each frame start.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/system/Debug.h"
#include "engine/objects/EngineHooks.h"
#include "encoding/Utf8.h"

namespace engine {
namespace {

// Gathers input injected at any time and hands it over once a frame. The Inject calls write to the
// pending fields, and BeginFrame, hooked to the input stage, passes them to the fields the getters
// read. Held buttons and keys carry over from frame to frame, while presses, releases, scroll and
// text last for one. Touches are queued as events, because one finger's press and release must
// show in different frames.
constexpr int kButtons = 3;

struct TouchEvent {
  int fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

struct ActiveTouch {
  Touch touch;
  // Position at the start of the frame, or where the finger went down if it is new; deltaPosition
  // is measured from it.
  Vector2 previous;
  bool changedThisFrame = false;  // Began or Ended/Canceled in the current frame
};

struct State {
  // Frame state.
  std::array<bool, kButtons> down{};
  std::array<bool, kButtons> up{};
  std::array<bool, kButtons> pressed{};
  Vector2 pointer;
  Vector2 scroll;
  std::vector<KeyCode> keys;
  std::vector<KeyCode> held;
  std::string typed;
  std::vector<ActiveTouch> touches;
  bool multiTouch = true;
  bool touchSupported = true;

  // Injected since the last frame start.
  std::array<bool, kButtons> pendingDown{};
  std::array<bool, kButtons> pendingUp{};
  // Not cleared at frame start, unlike the other two: a button stays pressed until its release is
  // injected.
  std::array<bool, kButtons> pendingPressed{};
  Vector2 pendingPointer;
  Vector2 pendingScroll;
  std::vector<KeyCode> pendingKeys;
  std::vector<KeyCode> pendingHeld;
  std::string pendingTyped;
  std::vector<TouchEvent> pendingTouches;
  std::vector<int> ignoredFingers;  // went down while multi-touch was off and another was down
};

State& S() {
  static State state;
  return state;
}

bool ValidButton(int button) { return button >= 0 && button < kButtons; }

ActiveTouch* FindTouch(int fingerId) {
  for (ActiveTouch& t : S().touches) {
    if (t.touch.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Applies one finger event; false when it must wait for the next frame.
bool ApplyTouch(const TouchEvent& e) {
  State& s = S();
  ActiveTouch* t = FindTouch(e.fingerId);
  const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
  // An ignored finger stays ignored until it lifts, even if the other finger has gone or
  // multi-touch is back on. Its end event frees the id for a new touch.
  if (Contains(s.ignoredFingers, e.fingerId)) {
    if (ending) std::erase(s.ignoredFingers, e.fingerId);
    return true;
  }
  if (t == nullptr) {
    if (ending || e.phase == TouchPhase::Stationary) return true;  // a finger we never saw
    if (!s.multiTouch && !s.touches.empty()) {
      s.ignoredFingers.push_back(e.fingerId);
      return true;
    }
    // A Moved event for an unknown finger also gets here and starts the touch as Began.
    ActiveTouch added;
    added.touch = Touch{e.fingerId, e.position, Vector2::zero(), TouchPhase::Began};
    added.previous = e.position;
    added.changedThisFrame = true;
    s.touches.push_back(added);
    return true;
  }
  if (ending) {
    // A finger that began in this frame keeps Began until the next one. Otherwise a quick tap
    // would go straight to Ended and its press would never be seen.
    if (t->changedThisFrame) return false;
    t->touch.phase = e.phase;
    t->touch.position = e.position;
    t->changedThisFrame = true;
    return true;
  }
  // Began for a finger already down, Moved or Stationary: a position update.
  if (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) return false;
  if (!(t->touch.position == e.position)) {
    t->touch.position = e.position;
    // Began is left as it is, so a finger that lands and moves in one frame still reports its
    // start, at the newer position.
    if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
  }
  return true;
}

void BeginTouchFrame() {
  State& s = S();
  // Ended touches stay listed for the frame in which they ended. They must go before the queue is
  // applied, so that a reused finger id starts a fresh touch.
  std::erase_if(s.touches, [](const ActiveTouch& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (ActiveTouch& t : s.touches) {
    t.previous = t.touch.position;
    t.touch.phase = TouchPhase::Stationary;
    t.changedThisFrame = false;
  }
  std::vector<TouchEvent> waiting;
  std::vector<int> blocked;  // fingers with an event waiting: their later events wait too
  for (const TouchEvent& e : s.pendingTouches) {
    // Later events of a waiting finger queue behind it to keep their order, while other fingers
    // carry on. With Began, Ended, Began queued for one finger, the first frame applies Began, the
    // second Ended, and the third the new Began.
    if (Contains(blocked, e.fingerId) || !ApplyTouch(e)) {
      waiting.push_back(e);
      if (!Contains(blocked, e.fingerId)) blocked.push_back(e.fingerId);
    }
  }
  s.pendingTouches = std::move(waiting);
  // Measured after all events are applied, so several moves add up: x going from 10 to 14 to 20
  // gives a delta of 10.
  for (ActiveTouch& t : s.touches) t.touch.deltaPosition = t.touch.position - t.previous;
}

[[maybe_unused]] const bool registered = [] {
  EngineHooks::Add(FrameStage::Input, &Input::BeginFrame);
  EngineHooks::AddReset(&Input::Reset);
  return true;
}();

}  // namespace

// The range check comes first in these three, so a bad button number answers false and never
// indexes the array.
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().down[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && S().pressed[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().up[button]; }
Vector3 Input::mousePosition() { return {S().pointer.x, S().pointer.y, 0.0f}; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() {
  const State& s = S();
  // Fingers already down when multi-touch is switched off stay in the list, but only the first is
  // reported.
  if (!s.multiTouch) return s.touches.empty() ? 0 : 1;
  return static_cast<int>(s.touches.size());
}

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    Debug::LogError("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                    std::to_string(touchCount()) + " touches)");
    return {};
  }
  return S().touches[static_cast<size_t>(index)].touch;
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
bool Input::touchSupported() { return S().touchSupported; }
void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

bool Input::GetKeyDown(KeyCode key) {
  const auto& keys = S().keys;
  return key != KeyCode::None && std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::GetKey(KeyCode key) {
  const auto& held = S().held;
  return key != KeyCode::None && std::find(held.begin(), held.end(), key) != held.end();
}

const std::string& Input::inputString() { return S().typed; }

void Input::InjectPointer(Vector2 position, PointerState state, int button) {
  State& s = S();
  // The position is stored before the button is checked, so it counts even with a bad button
  // number.
  s.pendingPointer = position;
  if (!ValidButton(button)) {
    Debug::LogError("Input: pointer button " + std::to_string(button) + " is not 0, 1 or 2");
    return;
  }
  switch (state) {
    case PointerState::Down:
      s.pendingDown[button] = true;
      s.pendingPressed[button] = true;
      break;
    case PointerState::Held:
      // A move while pressed; a press we never saw counts as one now.
      if (!s.pendingPressed[button]) {
        s.pendingDown[button] = true;
        s.pendingPressed[button] = true;
      }
      break;
    case PointerState::Up:
      // A release without a press is noise from the device.
      if (s.pendingPressed[button]) {
        // pendingDown stays set, so a click that fits within one frame reports both down and up,
        // with the button not held.
        s.pendingUp[button] = true;
        s.pendingPressed[button] = false;
      }
      break;
  }
}

void Input::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
  S().pendingTouches.push_back({fingerId, position, phase});
}

void Input::InjectScroll(Vector2 delta) { S().pendingScroll += delta; }

void Input::InjectKeyDown(KeyCode key) {
  if (key == KeyCode::None) return;
  State& s = S();
  // A repeated key down makes GetKeyDown true again in the next frame, while the held list keeps
  // the key once.
  s.pendingKeys.push_back(key);
  if (std::find(s.pendingHeld.begin(), s.pendingHeld.end(), key) == s.pendingHeld.end()) s.pendingHeld.push_back(key);
}

// pendingKeys is left alone, so a key pressed and released within one frame still shows in
// GetKeyDown, though not in GetKey.
void Input::InjectKeyUp(KeyCode key) { std::erase(S().pendingHeld, key); }

void Input::InjectText(std::string_view typed) {
  // What is not UTF-8 decodes as the replacement character; dropped, so a field never holds
  // a broken character.
  std::u32string chars = encoding::Utf8::Decode(typed);
  // A replacement character that was really typed is dropped too.
  std::erase(chars, U'\uFFFD');
  S().pendingTyped += encoding::Utf8::Encode(chars);
}

void Input::BeginFrame() {
  State& s = S();
  s.down = s.pendingDown;
  s.up = s.pendingUp;
  s.pressed = s.pendingPressed;
  s.pointer = s.pendingPointer;
  s.scroll = s.pendingScroll;
  s.keys = std::move(s.pendingKeys);
  // Copied and not moved, because held keys must last into the following frames.
  s.held = s.pendingHeld;
  s.typed = std::move(s.pendingTyped);
  // A moved-from string or vector has no guaranteed content, so both are cleared before new input
  // is added.
  s.pendingTyped.clear();
  s.pendingDown = {};
  s.pendingUp = {};
  s.pendingScroll = Vector2::zero();
  s.pendingKeys.clear();
  BeginTouchFrame();
}

// Drops held buttons, keys and fingers as well, and turns multi-touch and touch support back on.
void Input::Reset() { S() = State{}; }

}  // namespace engine
