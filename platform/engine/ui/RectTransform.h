// Placement of an interface element inside its parent's rectangle: anchors, pivot, anchored
// position and size. Create interface objects with GameObject::Create<RectTransform>.
//
// The anchored position is the pivot's offset from the anchor reference point in the parent's
// rectangle; it stays put when the parent is resized (children anchored to a stretching
// parent move and grow with it). The local position of the Transform stays the one truth for
// x and y, so moving the transform directly moves the anchored position too. A parent that is
// not a RectTransform counts as a rectangle of size zero at its origin.
#pragma once

#include <array>

#include "engine/math/Rect.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Axis.h"

namespace engine {

class RectTransform : public Transform {
 public:
  RectTransform() = default;
  ~RectTransform() override;

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 anchor);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 anchor);
  // Both anchors at once (one change, one adjustment of the children).
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  // The size beyond the anchors' span: the plain size when both anchors coincide.
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size);
  // Lower-left and upper-right corners relative to their anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 offset);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 offset);

  // The rectangle in this transform's own space, the pivot at the origin.
  Rect rect() const;
  // Makes the size along one axis `size`, whatever the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Lower-left, upper-left, upper-right, lower-right, in world space.
  std::array<Vector3, 4> GetWorldCorners() const;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  // Runs `change` (which may alter this rectangle) while keeping the anchored positions of
  // this transform and of every interface element below it.
  template <class Change>
  void KeepingAnchoredPositions(Change change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
