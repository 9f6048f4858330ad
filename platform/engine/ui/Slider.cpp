// Value clamping, the fill and handle anchors, and values from the pointer.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// Keeps a number inside a range and shows it by moving anchors. Value changes, from setters or
// from the pointer, go through Set, which clamps, stops if nothing changed, redraws and then
// notifies if asked. Pointer input runs the drawing backwards: a position becomes a fraction along
// the parent of the fill or handle, and the fraction becomes a value. Both ways share the axis and
// reversal helpers, so a change to one must be matched in the other.
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}

Axis AxisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft
             ? Axis::Horizontal
             : Axis::Vertical;
}

}  // namespace

float Slider::Clamped(float value) const {
  // With whole numbers on and a range of 0 to 10, 12.4 is clamped to 10 and 3.6 rounds to 4.
  float v = Mathf::Clamp(value, minValue_, maxValue_);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, Notify::Yes);
  // Set returns early when the value survives the new range, yet its fraction has still moved: 0.5
  // is halfway in 0 to 1, but a third of the way once the minimum is 0.25.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, Notify::Yes);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, Notify::Yes);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, Notify::Yes); }

void Slider::SetValueWithoutNotify(float value) { Set(value, Notify::No); }

void Slider::Set(float value, Notify notify) {
  const float v = Clamped(value);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify == Notify::Yes) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue_, maxValue_, value_); }

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const Axis axis = AxisOf(direction_);
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 min = fill->anchorMin();
    Vector2 max = fill->anchorMax();
    // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The other axis keeps the
    // anchors just read.
    SetAxisValue(min, axis, Reversed(direction_) ? 1.0f - n : 0.0f);
    SetAxisValue(max, axis, Reversed(direction_) ? 1.0f : n);
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 min = handle->anchorMin();
    Vector2 max = handle->anchorMax();
    const float at = Reversed(direction_) ? 1.0f - n : n;
    SetAxisValue(min, axis, at);
    SetAxisValue(max, axis, at);
    handle->SetAnchors(min, max);
  }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
  // Anchors are fractions of the parent's rectangle, so the pointer is measured against that
  // parent, the fill's if there is one.
  const RectTransform* moved = fillRect_ ? fillRect_.get() : handleRect_.get();
  const auto* area =
      moved != nullptr ? dynamic_cast<const RectTransform*>(moved->parent()) : nullptr;
  if (area == nullptr) return;
  const auto local =
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position);
  if (!local) return;
  const Axis axis = AxisOf(direction_);
  const Rect r = area->rect();
  const float extent = AxisValue(r.size(), axis);
  if (extent <= 0.0f) return;
  // With a position of -100 and an extent of 200, a local 50 gives 0.75, or 0.25 when reversed.
  // Beyond the ends the result leaves 0 to 1, and Set clamps the value.
  float n = (AxisValue(*local, axis) - AxisValue(r.position(), axis)) / extent;
  if (Reversed(direction_)) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(eventData);
}

}  // namespace engine
