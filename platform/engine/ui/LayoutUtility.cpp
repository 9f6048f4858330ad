// Layout sizes chosen by priority among an object's layout elements.
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/objects/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using Property = float (ILayoutElement::*)() const;

// The highest priority wins even with a smaller value: 50 at priority 0 and 20 at priority 1 give
// 20. If the element at priority 1 gives -1, it is passed over and the result is 50.
float Read(const RectTransform& rect, Property property) {
  int bestPriority = std::numeric_limits<int>::min();
  float best = 0.0f;
  bool found = false;
  for (Component* c : rect.gameObject().GetComponents<Component>()) {
    auto* element = dynamic_cast<ILayoutElement*>(c);
    if (element == nullptr || !c->isActiveAndEnabled()) continue;
    const float value = (element->*property)();
    // Only negative values count as not given; a 0 takes part and can beat a larger value of lower
    // priority.
    if (value < 0.0f) continue;
    const int priority = element->layoutPriority();
    if (!found || priority > bestPriority) {
      best = value;
      bestPriority = priority;
      found = true;
    } else if (priority == bestPriority) {
      // Equal priorities take the larger value, so the order of the components does not matter.
      best = std::max(best, value);
    }
  }
  return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
  return Read(rect,
              axis == Axis::Horizontal ? &ILayoutElement::minWidth : &ILayoutElement::minHeight);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
  const float preferred = Read(rect, axis == Axis::Horizontal ? &ILayoutElement::preferredWidth
                                                              : &ILayoutElement::preferredHeight);
  // Minimum and preferred size may come from different elements, so they can conflict: minimum 80
  // with preferred 50 gives 80. Without a preferred value the minimum is used.
  return std::max(GetMinSize(rect, axis), preferred);
}

// An element that keeps the default of -1 is skipped, so the result is 0 unless some element asks
// for spare room.
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
  return Read(rect, axis == Axis::Horizontal ? &ILayoutElement::flexibleWidth
                                             : &ILayoutElement::flexibleHeight);
}

}  // namespace engine
