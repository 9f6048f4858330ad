// Engine-internal: sends MouseHandler events from the input pointer to the 2D collider under
// it (FrameStage::InputEvents). Installed by the first 2D collider.
#pragma once

namespace engine {

class MouseEvents {
 public:
  static void Install();

 private:
  static void Dispatch();
  static void Reset();
};

}  // namespace engine
