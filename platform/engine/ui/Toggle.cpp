// Toggle values, group rules and the check mark.
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, Notify::Yes); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, Notify::No); }

void Toggle::Set(bool value, Notify notify) {
  if (isOn_ == value) return;
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The last one on stays on when the group may not be all off.
    if (!isOn_ && !g->AnyTogglesOn() && !g->allowSwitchOff()) isOn_ = true;
    if (!value && isOn_) return;  // unchanged after all
    if (isOn_) {
      // The others' listeners run first and may destroy this toggle.
      const Handle<Toggle> self(this);
      g->NotifyToggleOn(*this,
                        notify == Notify::Yes ? ToggleGroup::Notify::Yes : ToggleGroup::Notify::No);
      if (!self) return;
    }
  }
  ShowCheckMark();
  if (notify == Notify::Yes) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.get() == group) return;
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
  group_ = group;
  if (group == nullptr) return;
  group->RegisterToggle(*this);
  if (isOn_ && group->isActiveAndEnabled() && isActiveAndEnabled()) group->NotifyToggleOn(*this);
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowCheckMark();
}

void Toggle::ShowCheckMark() {
  if (Graphic* g = graphic_.get()) g->CrossFadeColor({1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f}, 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheckMark();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

}  // namespace engine
