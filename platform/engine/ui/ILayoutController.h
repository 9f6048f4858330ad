// A component that sets rectangle sizes and positions in the layout pass: first every
// horizontal step from the top of the tree down, then every vertical one. Self controllers
// (size fitters) size their own rectangle and run before the other controllers of their object.
#pragma once

namespace engine {

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  virtual bool controlsOwnSize() const { return false; }
};

}  // namespace engine
