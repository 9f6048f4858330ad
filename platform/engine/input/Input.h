// The pointer, touches, scroll wheel and keys as the current frame sees them. The front end
// (or a test) injects what happened between frames; the frame that follows reports it, and
// "this frame" states (down, up, keys, scroll, touch phases) are gone the frame after.
//
//   Input::InjectPointer({540, 960}, PointerState::Down);
//   Runtime::Step(dt);   // Input::GetMouseButtonDown(0) is true during this frame only
#pragma once

#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// What the pointer did since the last frame: pressed, moved while pressed, released.
enum class PointerState { Down, Held, Up };

class Input {
 public:
  // Buttons 0 (primary), 1 and 2; other buttons read as not pressed.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom-left, z 0.
  static Vector3 mousePosition();
  // Wheel movement this frame (y up is away from the user).
  static Vector2 mouseScrollDelta();

  // Touches in the order their fingers went down. With multi-touch off only the first finger
  // that went down is reported.
  static int touchCount();
  // A copy of touch `index`; out of range is logged and gives a default touch.
  static Touch GetTouch(int index);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  // Whether the device has a touch screen (a phone unless set).
  static bool touchSupported();
  static void SetTouchSupported(bool supported);

  static bool GetKeyDown(KeyCode key);
  // Whether the key is held this frame (from its press to its release).
  static bool GetKey(KeyCode key);
  // What was typed since the last frame, UTF-8: a backspace reads as '\b', the return key as
  // '\n'. The focused input field takes it in the frame's pointer-event stage.
  static const std::string& inputString();

  // Injection, for the frame that comes next. Positions are screen pixels.
  static void InjectPointer(Vector2 position, PointerState state, int button = 0);
  // Began, Moved, Ended or Canceled for a finger (Stationary is what an unmoved finger
  // becomes by itself). A finger's moves are merged; a phase change waits for the next frame
  // when the finger already changed phase in this one, so a quick tap still shows Began and
  // then Ended.
  static void InjectTouch(int fingerId, Vector2 position, TouchPhase phase);
  static void InjectScroll(Vector2 delta);
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);
  // Typed text, appended in order; bytes that are not UTF-8 are dropped.
  static void InjectText(std::string_view typed);

  // Engine side: turns what was injected into the new frame's state (run at each frame start)
  // and forgets everything (engine reset).
  static void BeginFrame();
  static void Reset();
};

}  // namespace engine
