// One finger on the touch screen as a frame sees it.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the frame before
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
