// Pointer events on the 2D collider of an object, for any component of that object that also
// derives from MouseHandler. The collider under the pointer is found through the main camera
// each frame before Update (primary button only):
//
//   class Piece : public engine::Component, public engine::MouseHandler {
//     void OnMouseDown() override { ... }
//     void OnMouseExit() override { ... }
//   };
#pragma once

namespace engine {

class MouseHandler {
 public:
  virtual ~MouseHandler() = default;

  // The pointer came over / left the collider.
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  // Each frame the pointer is over the collider.
  virtual void OnMouseOver() {}
  // The button went down over the collider.
  virtual void OnMouseDown() {}
  // Each frame the button stays down after going down over the collider, wherever it is now.
  virtual void OnMouseDrag() {}
  // The button came up after going down over the collider, wherever it is now; and, when it is
  // still over the same collider, as a click.
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
};

}  // namespace engine
