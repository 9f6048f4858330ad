// Children in one row or one column: spacing between them, whether the group sets their
// sizes (child control) and whether they share out spare room (force expand).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  bool childForceExpandWidth() const { return forceExpandWidth_; }
  void SetChildForceExpandWidth(bool value) { forceExpandWidth_ = value; }
  bool childForceExpandHeight() const { return forceExpandHeight_; }
  void SetChildForceExpandHeight(bool value) { forceExpandHeight_ = value; }
  bool childControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool value) { controlWidth_ = value; }
  bool childControlHeight() const { return controlHeight_; }
  void SetChildControlHeight(bool value) { controlHeight_ = value; }
  // Lays the children out from the far end: the last child first along the axis.
  bool reverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool value) { reverse_ = value; }

  void SetLayoutHorizontal() override { SetChildren(Axis::Horizontal); }
  void SetLayoutVertical() override { SetChildren(Axis::Vertical); }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(Axis mainAxis) : mainAxis_(mainAxis) {}
  AxisTotals Totals(Axis axis) const override;

 private:
  struct ChildSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };
  ChildSizes SizesOf(const RectTransform& child, Axis axis) const;
  void SetChildren(Axis axis);

  Axis mainAxis_;
  float spacing_ = 0.0f;
  bool forceExpandWidth_ = true;
  bool forceExpandHeight_ = true;
  bool controlWidth_ = true;
  bool controlHeight_ = true;
  bool reverse_ = false;
};

}  // namespace engine
