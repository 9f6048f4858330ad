// Bounds, dragging with rubber-banding, gliding and springing back.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// A critically damped spring toward `target` that reaches it in about `smoothTime`.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps omega finite when the time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  // The speed is handed back for the next frame. From 0 toward 100 with smoothTime 0.1, dt 0.02
  // and no speed, decay is 0.67, the new speed about 536 and the result about 6.2.
  speed = (speed - omega * temp) * decay;
  return target + (change + temp) * decay;
}

// Dragging past an end moves the content less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // Grows with the stretch but never reaches viewSize, and keeps the sign. A stretch of 100 in a
  // view of 200 gives (1 - 1 / 1.275) * 200, about 43.
  return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretch < 0.0f ? -1.0f : 1.0f);
}

constexpr Axis kAxes[] = {Axis::Horizontal, Axis::Vertical};

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  // Null when the object has no rectangle of its own, so callers check the result.
  return dynamic_cast<RectTransform*>(&transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = viewport();
  if (view == nullptr) return {};
  const Rect r = view->rect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* view = viewport();
  const RectTransform* content = content_.get();
  if (view == nullptr || content == nullptr) return {};
  Bounds b;
  bool first = true;
  for (const Vector3& corner : content->GetWorldCorners()) {
    const Vector3 p = view->InverseTransformPoint(corner);
    const Vector2 q{p.x, p.y};
    // The first corner seeds the box; starting from zero would wrongly include the viewport's
    // origin. Taking all four corners also covers rotated content.
    if (first) {
      b.min = b.max = q;
      first = false;
    } else {
      b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
      b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
    }
  }
  const Bounds view_ = ViewBounds();
  for (Axis axis : kAxes) {
    // A view 200 wide with content 120 wide and pivot 0.25 has an excess of 80: min moves down by
    // 20 and max up by 60. Small content thus measures as an exact fit with nothing hidden.
    const float excess = AxisValue(view_.size(), axis) - AxisValue(b.size(), axis);
    if (excess > 0.0f) {
      const float pivot = AxisValue(content->pivot(), axis);
      SetAxisValue(b.min, axis, AxisValue(b.min, axis) - excess * pivot);
      SetAxisValue(b.max, axis, AxisValue(b.max, axis) + excess * (1.0f - pivot));
    }
  }
  return b;
}

float ScrollRect::NormalizedPosition(Axis axis) const {
  const Bounds view = ViewBounds();
  const Bounds content = ContentBounds();
  const float hidden = AxisValue(content.size(), axis) - AxisValue(view.size(), axis);
  const float offset = AxisValue(view.min, axis) - AxisValue(content.min, axis);
  // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
  // Otherwise content of 500 in a view of 200, starting 75 before the view's edge, gives 75 / 300
  // = 0.25.
  if (hidden <= 0.0f) return offset > 0.0f ? 1.0f : 0.0f;
  return offset / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
  return {NormalizedPosition(Axis::Horizontal), NormalizedPosition(Axis::Vertical)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedPosition(Axis::Horizontal, position.x);
  SetNormalizedPosition(Axis::Vertical, position.y);
}

void ScrollRect::SetNormalizedPosition(Axis axis, float value) {
  RectTransform* content = content_.get();
  if (content == nullptr) return;
  const Bounds view = ViewBounds();
  const Bounds bounds = ContentBounds();
  const float hidden = AxisValue(bounds.size(), axis) - AxisValue(view.size(), axis);
  // The inverse of NormalizedPosition: with view.min 0, 300 hidden and value 0.25, the content's
  // lower edge belongs at -75. The value is not clamped.
  const float wantedMin = AxisValue(view.min, axis) - value * hidden;
  const float shift = wantedMin - AxisValue(bounds.min, axis);
  // A negligible shift leaves both the position and the velocity as they are.
  if (std::fabs(shift) <= 0.01f) return;
  Vector2 position = content->anchoredPosition();
  SetAxisValue(position, axis, AxisValue(position, axis) + shift);
  content->SetAnchoredPosition(position);
  // Otherwise a running glide would carry the content away from the position just set.
  SetAxisValue(velocity_, axis, 0.0f);
}

Vector2 ScrollRect::OutOfBounds(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  const Bounds content = ContentBounds();
  const Vector2 min = content.min + delta;
  const Vector2 max = content.max + delta;
  // The result is the correction to add. For a view of 0..200, content at -50..250 moved by 70
  // starts at 20, so the offset is -20. ContentBounds is never smaller than the view, so both ends
  // cannot lie inside at once and else-if is enough.
  if (horizontal_) {
    if (min.x > view.min.x) {
      offset.x = view.min.x - min.x;
    } else if (max.x < view.max.x) {
      offset.x = view.max.x - max.x;
    }
  }
  if (vertical_) {
    if (max.y < view.max.y) {
      offset.y = view.max.y - max.y;
    } else if (min.y > view.min.y) {
      offset.y = view.min.y - min.y;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* content = content_.get();
  if (content == nullptr) return;
  const Vector2 current = content->anchoredPosition();
  // An axis that is switched off keeps its present coordinate, whatever the caller worked out for
  // it.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (!(position == current)) content->SetAnchoredPosition(position);
}

// The order matters: glide or spring first, then measure the drag velocity against last frame's
// position, then store the new position, and report last.
void ScrollRect::LateUpdate() {
  RectTransform* content = content_.get();
  if (content == nullptr) return;
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = OutOfBounds(Vector2::zero());
  if (!dragging_ && dt > 0.0f &&
      (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero()))) {
    Vector2 position = content->anchoredPosition();
    for (Axis axis : kAxes) {
      float speed = AxisValue(velocity_, axis);
      const float off = AxisValue(offset, axis);
      // The spring acts on an axis out of bounds even when inertia is off.
      if (movementType_ == MovementType::Elastic && off != 0.0f) {
        const float p = AxisValue(position, axis);
        SetAxisValue(position, axis, SmoothDamp(p, p + off, speed, elasticity_, dt));
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: 0.135 leaves
        // about 0.37 of the speed after half a second.
        speed *= std::pow(decelerationRate_, dt);
        // Decay alone never reaches zero, so slow gliding is cut off here.
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        SetAxisValue(position, axis, AxisValue(position, axis) + speed * dt);
      } else {
        speed = 0.0f;
      }
      SetAxisValue(velocity_, axis, speed);
    }
    if (movementType_ == MovementType::Clamped) {
      // The content has not moved yet, so the bounds test gets the planned step as its delta.
      position += OutOfBounds(position - content->anchoredPosition());
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0.0f) {
    const Vector2 moved = (content->anchoredPosition() - previousContentPosition_) / dt;
    // Blending smooths uneven pointer steps: a frame of 0.02 s moves the velocity a fifth of the
    // way to the measured one. This is the speed the glide starts with after release.
    velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.0f);
  }
  previousContentPosition_ = content->anchoredPosition();
  const Vector2 now = normalizedPosition();
  if (!reportedPosition_ || !(*reportedPosition_ == now)) {
    // The first position is only recorded; listeners hear of later changes.
    const bool first = !reportedPosition_;
    reportedPosition_ = now;
    if (!first) onValueChanged.Invoke(now);
  }
}

void ScrollRect::OnDisable() {
  // Further OnDrag calls are ignored until a new OnBeginDrag.
  dragging_ = false;
  velocity_ = Vector2::zero();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2::zero(); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  const RectTransform* view = viewport();
  RectTransform* content = content_.get();
  if (view == nullptr || content == nullptr || !isActiveAndEnabled()) return;
  const auto local =
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position);
  if (!local) return;
  // Both starting points are kept so that OnDrag works from the whole distance instead of adding
  // up steps, which lets the content follow the pointer back exactly after a stretch.
  pointerStart_ = *local;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  const RectTransform* view = viewport();
  RectTransform* content = content_.get();
  if (!dragging_ || view == nullptr || content == nullptr) return;
  const auto local =
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position);
  if (!local) return;
  Vector2 position = contentStart_ + (*local - pointerStart_);
  const Vector2 offset = OutOfBounds(position - content->anchoredPosition());
  // This puts the content right at its limit, where clamped movement leaves it. Elastic movement
  // then gives part of the stretch back: 100 too far in a view of 200 ends about 43 past the edge.
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    const Bounds viewBounds = ViewBounds();
    for (Axis axis : kAxes) {
      const float off = AxisValue(offset, axis);
      if (off != 0.0f) {
        SetAxisValue(
            position, axis,
            AxisValue(position, axis) - RubberDelta(off, AxisValue(viewBounds.size(), axis)));
      }
    }
  }
  SetContentPosition(position);
}

// The velocity is kept, so LateUpdate carries on from it with a glide or a spring.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine
