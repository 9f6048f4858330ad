// A value between a minimum and a maximum, shown by a fill rectangle and a handle; pressing
// or dragging along it sets the value. SetValueWithoutNotify changes it silently.
#pragma once

#include "engine/objects/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UiEvent<float> onValueChanged;

  float minValue() const { return minValue_; }
  void SetMinValue(float value);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  float value() const { return value_; }
  // Clamped into the range (and rounded with whole numbers).
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void SetNormalizedValue(float value);

  RectTransform* fillRect() const { return fillRect_.get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  enum class Notify { Yes, No };
  void Set(float value, Notify notify);
  float Clamped(float value) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& eventData);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.0f;
  Handle<RectTransform> fillRect_;
  Handle<RectTransform> handleRect_;
};

}  // namespace engine
