// Sizing along the main axis (children one after another) and across it (each child alone).
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Lays children out in a line along mainAxis_ and each on its own across it. SizesOf gives a
// child's minimum, preferred and flexible size, Totals combines them into what the group asks for,
// and SetChildren shares out the size the group actually has. Both passes go through SizesOf, so
// the request and the placement follow the same control and expand settings.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(
    const RectTransform& child, Axis axis) const {
  const bool control = axis == Axis::Horizontal ? controlWidth_ : controlHeight_;
  const bool expand = axis == Axis::Horizontal ? forceExpandWidth_ : forceExpandHeight_;
  ChildSizes sizes;
  if (control) {
    sizes.min = LayoutUtility::GetMinSize(child, axis);
    sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
    sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // A child the group does not size keeps the size it has.
    sizes.min = sizes.preferred = AxisValue(child.sizeDelta(), axis);
  }
  // Expanding gives each child a weight of at least 1, even one the group does not size; that
  // child's slot grows while its own size stays.
  if (expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

LayoutGroup::AxisTotals HorizontalOrVerticalLayoutGroup::Totals(Axis axis) const {
  const float pad = PaddingAlong(axis);
  AxisTotals totals{pad, pad, 0.0f};
  const auto children = rectChildren();
  const bool across = axis != mainAxis_;
  for (const RectTransform* child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    if (across) {
      // Across the axis the largest child decides, whereas along it sizes add up.
      totals.min = std::max(totals.min, s.min + pad);
      totals.preferred = std::max(totals.preferred, s.preferred + pad);
      totals.flexible = std::max(totals.flexible, s.flexible);
    } else {
      totals.min += s.min + spacing_;
      totals.preferred += s.preferred + spacing_;
      totals.flexible += s.flexible;
    }
  }
  if (!across && !children.empty()) {
    // The loop added a spacing after each child, one too many: minimums 50 and 30 with spacing 10
    // and padding 20 make 110.
    totals.min -= spacing_;
    totals.preferred -= spacing_;
  }
  totals.preferred = std::max(totals.preferred, totals.min);
  return totals;
}

void HorizontalOrVerticalLayoutGroup::SetChildren(Axis axis) {
  const RectTransform* self = rectTransform();
  if (self == nullptr) return;
  const float size = AxisValue(self->rect().size(), axis);
  const bool control = axis == Axis::Horizontal ? controlWidth_ : controlHeight_;
  const float alignment = AlignmentOnAxis(axis);
  const auto children = rectChildren();

  if (axis != mainAxis_) {
    const float inner = size - PaddingAlong(axis);
    for (RectTransform* child : children) {
      const ChildSizes s = SizesOf(*child, axis);
      // A flexible child fills the inner size and others stop at their preferred size, but neither
      // goes below its minimum, even if it then overflows. With an inner size of 90, minimum 20
      // and preferred 60, the child gets 60, or 90 if flexible.
      const float space =
          std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.0f ? size : s.preferred));
      const float start = StartOffset(axis, space);
      if (control) {
        SetChildAlongAxis(*child, axis, start, space);
      } else {
        const float inCell = (space - AxisValue(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + inCell);
      }
    }
    return;
  }

  const AxisTotals totals = Totals(axis);
  float position = axis == Axis::Horizontal ? padding().left : padding().top;
  float flexibleShare = 0.0f;
  const float surplus = size - totals.preferred;
  if (surplus > 0.0f) {
    if (totals.flexible == 0.0f) {
      // With nobody to take the surplus, the children are aligned as one block.
      position = StartOffset(axis, totals.preferred - PaddingAlong(axis));
    } else {
      // A surplus of 60 over a total weight of 3 gives 20 per unit of weight.
      flexibleShare = surplus / totals.flexible;
    }
  }
  // Between the minimum and the preferred sizes when the room is short of the preferred.
  float minToPreferred = 0.0f;
  // Equal totals would divide by zero.
  if (totals.min != totals.preferred) {
    // Minimum 100, preferred 200 and size 150 give 0.5, so each child lands halfway between its
    // own two sizes. Below the minimum this stays 0 and the children overflow.
    minToPreferred = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
  }
  const auto ordered = [&] {
    auto list = children;
    if (reverse_) std::reverse(list.begin(), list.end());
    return list;
  }();
  for (RectTransform* child : ordered) {
    const ChildSizes s = SizesOf(*child, axis);
    const float childSize =
        Mathf::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * flexibleShare;
    if (control) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      // Aligns a child that keeps its size inside its slot: a slot of 90, a child of 50 and
      // alignment 0.5 shift it by 20.
      const float inCell = (childSize - AxisValue(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*child, axis, position + inCell);
    }
    // Advances by the slot, not by the child's own size, which may differ when the group does not
    // control it.
    position += childSize + spacing_;
  }
}

}  // namespace engine
