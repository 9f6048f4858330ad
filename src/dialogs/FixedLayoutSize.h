// A fixed size that layout groups and size fitters read for an element with no size of its own
// (a bar, a picture without a native size, a row of buttons placed by hand).
#pragma once

#include "engine/objects/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace game {

class FixedLayoutSize : public engine::Component, public engine::ILayoutElement {
 public:
  // Negative: not given on that axis.
  float width = -1.0f;
  float height = -1.0f;

  float minWidth() const override { return width < 0.0f ? 0.0f : width; }
  float preferredWidth() const override { return width; }
  float minHeight() const override { return height < 0.0f ? 0.0f : height; }
  float preferredHeight() const override { return height; }
  // Wins over the images and texts on the same object.
  int layoutPriority() const override { return 1; }
};

}  // namespace game
