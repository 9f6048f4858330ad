// Shared placement helpers of the layout groups.
#include "engine/ui/LayoutGroup.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Null when the object has a plain Transform; StartOffset then counts the available room as 0.
RectTransform* LayoutGroup::rectTransform() const {
  return dynamic_cast<RectTransform*>(&transform());
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  const Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(t.GetChild(i));
    if (child != nullptr && child->gameObject().activeInHierarchy()) out.push_back(child);
  }
  return out;
}

float LayoutGroup::PaddingAlong(Axis axis) const {
  return axis == Axis::Horizontal ? padding_.horizontal() : padding_.vertical();
}

float LayoutGroup::AlignmentOnAxis(Axis axis) const {
  return axis == Axis::Horizontal ? HorizontalFraction(childAlignment_)
                                  : VerticalFraction(childAlignment_);
}

float LayoutGroup::StartOffset(Axis axis, float requiredSpaceWithoutPadding) const {
  const RectTransform* rect = rectTransform();
  const float available = rect != nullptr ? AxisValue(rect->rect().size(), axis) : 0.0f;
  // With 200 available, padding 10 on both sides and content of 100, the surplus is 80, and
  // centred content starts at 10 + 80 * 0.5 = 50. Content that is too big makes the surplus
  // negative, so centred content spills over equally at both ends.
  const float surplus = available - (requiredSpaceWithoutPadding + PaddingAlong(axis));
  const float start = axis == Axis::Horizontal ? padding_.left : padding_.top;
  return start + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position,
                                    std::optional<float> size) {
  // Must come first: with both anchors at one point the parent's size adds nothing, so sizeDelta
  // is the child's size and can be read as its extent below.
  child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  Vector2 delta = child.sizeDelta();
  if (size.has_value()) {
    SetAxisValue(delta, axis, *size);
    child.SetSizeDelta(delta);
  }
  const float extent = AxisValue(delta, axis);
  Vector2 anchored = child.anchoredPosition();
  if (axis == Axis::Horizontal) {
    // The anchored position places the pivot, not the edge: position 10, extent 40 and pivot 0.5
    // give 30.
    anchored.x = position + extent * child.pivot().x;
  } else {
    // Positions count down from the top while y grows upwards, hence the signs: position 10,
    // extent 40 and pivot 0.5 give -30.
    anchored.y = -position - extent * (1.0f - child.pivot().y);
  }
  child.SetAnchoredPosition(anchored);
}

}  // namespace engine
