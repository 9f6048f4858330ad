// Base of the layout groups: padding, where the children sit when there is room to spare,
// the children that take part (active ones), and placing a child along one axis.
#pragma once

#include <optional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/ui/Axis.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding() const { return padding_; }
  void SetPadding(RectOffset padding) { padding_ = padding; }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }

  float minWidth() const override { return Totals(Axis::Horizontal).min; }
  float preferredWidth() const override { return Totals(Axis::Horizontal).preferred; }
  float flexibleWidth() const override { return Totals(Axis::Horizontal).flexible; }
  float minHeight() const override { return Totals(Axis::Vertical).min; }
  float preferredHeight() const override { return Totals(Axis::Vertical).preferred; }
  float flexibleHeight() const override { return Totals(Axis::Vertical).flexible; }

 protected:
  struct AxisTotals {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };
  // The group's own sizes along an axis, from its children as they are now.
  virtual AxisTotals Totals(Axis axis) const = 0;

  // The group's rectangle; the group needs its object made with a RectTransform.
  RectTransform* rectTransform() const;
  // Active children with a RectTransform, in sibling order.
  std::vector<RectTransform*> rectChildren() const;
  float PaddingAlong(Axis axis) const;
  // 0, 0.5 or 1 from the child alignment, along an axis (vertical: 0 is the top).
  float AlignmentOnAxis(Axis axis) const;
  // Where content of the given size (padding not included) starts, from the top-left corner.
  float StartOffset(Axis axis, float requiredSpaceWithoutPadding) const;
  // Anchors the child to the top-left corner and places its edge `position` in from it; sets
  // its size when one is given.
  static void SetChildAlongAxis(RectTransform& child, Axis axis, float position,
                                std::optional<float> size = std::nullopt);

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
