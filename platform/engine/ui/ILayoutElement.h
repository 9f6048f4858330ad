// What an element tells layout groups and size fitters about the size it wants. A negative
// value means "not given". Sizes are computed when asked, from the element's current state.
#pragma once

namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const { return 0.0f; }
  virtual float preferredWidth() const { return -1.0f; }
  virtual float flexibleWidth() const { return -1.0f; }
  virtual float minHeight() const { return 0.0f; }
  virtual float preferredHeight() const { return -1.0f; }
  virtual float flexibleHeight() const { return -1.0f; }
  // Among several elements on one object, the highest priority that gives a value wins.
  virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
