// An on/off control. A click flips it; in a toggle group, turning one on turns the others
// off. Value-change listeners hear every change made with SetIsOn; SetIsOnWithoutNotify
// changes it silently.
#pragma once

#include "engine/objects/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  ToggleGroup* group() const { return group_.get(); }
  // Joins the group (leaving any other); a toggle that is on turns the group's others off.
  void SetGroup(ToggleGroup* group);
  // The check mark, shown while the toggle is on.
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* graphic);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  enum class Notify { Yes, No };
  void Set(bool value, Notify notify);
  void ShowCheckMark();

  bool isOn_ = false;
  Handle<ToggleGroup> group_;
  Handle<Graphic> graphic_;
};

}  // namespace engine
