// Sends MouseHandler events from the input pointer to the 2D collider under it
// (FrameStage::InputEvents), and tells which collider that is. Installed by the first 2D collider.
#pragma once

namespace engine {

class Collider2D;

class MouseEvents {
 public:
  static void Install();
  // The collider under the pointer as this frame's pointer events saw it; null when none (or
  // before the first 2D collider).
  static Collider2D* Over();

 private:
  static void Dispatch();
  static void Reset();
};

}  // namespace engine
