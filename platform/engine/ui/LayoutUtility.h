// The minimum, preferred and flexible sizes of a rectangle, from the enabled layout elements
// on its object (0 when none gives a value).
#pragma once

#include "engine/ui/Axis.h"

namespace engine {

class RectTransform;

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, Axis axis);
  // Never below the minimum size.
  static float GetPreferredSize(const RectTransform& rect, Axis axis);
  static float GetFlexibleSize(const RectTransform& rect, Axis axis);
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, Axis::Horizontal); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, Axis::Vertical); }
  static float GetPreferredWidth(const RectTransform& rect) {
    return GetPreferredSize(rect, Axis::Horizontal);
  }
  static float GetPreferredHeight(const RectTransform& rect) {
    return GetPreferredSize(rect, Axis::Vertical);
  }
};

}  // namespace engine
