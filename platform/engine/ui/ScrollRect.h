// A scroll view: content moved inside a viewport by dragging, then gliding on with its
// velocity (real time) and, for elastic or clamped movement, kept within the viewport. The
// normalised position is 0 at the left or bottom end of the content and 1 at the right or top.
// Value-change listeners hear the normalised position once a frame in which it moved.
#pragma once

#include <optional>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Axis.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  UiEvent<Vector2> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // The scroll view's own rectangle unless set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  // Seconds the content takes to spring back from beyond its ends.
  float elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  // Velocity left after one second of gliding (0..1).
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return NormalizedPosition(Axis::Horizontal); }
  void SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(Axis::Horizontal, value);
  }
  float verticalNormalizedPosition() const { return NormalizedPosition(Axis::Vertical); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(Axis::Vertical, value); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min;
    Vector2 max;
    Vector2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  // The content's corners in the viewport's space, grown to the viewport's size around the
  // content's pivot when it is smaller.
  Bounds ContentBounds() const;
  float NormalizedPosition(Axis axis) const;
  void SetNormalizedPosition(Axis axis, float value);
  // How far the content, moved by `delta`, would have to go back to lie within the viewport.
  Vector2 OutOfBounds(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  bool Enabled(Axis axis) const { return axis == Axis::Horizontal ? horizontal_ : vertical_; }

  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousContentPosition_;
  std::optional<Vector2> reportedPosition_;
};

}  // namespace engine
