// One axis of the fit.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Asks the layout elements for the minimum or preferred size along one axis and applies it to the
// object's own rectangle, keeping its anchors; an unconstrained axis, or an object without a
// rectangle, is left untouched.
void ContentSizeFitter::Fit(Axis axis) {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  const FitMode mode = axis == Axis::Horizontal ? horizontalFit_ : verticalFit_;
  if (rect == nullptr || mode == FitMode::Unconstrained) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                              : LayoutUtility::GetPreferredSize(*rect, axis);
  rect->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
