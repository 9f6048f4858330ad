// Group membership and the one-on rule.
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

// Holds the member toggles in registration order and keeps at most one of them on. Toggles report
// here when they turn on, and the group switches the others off through their own setters, which
// call back into AnyTogglesOn. Only active and enabled members count in these rules.
void ToggleGroup::RegisterToggle(Toggle& toggle) {
  for (const Handle<Toggle>& t : toggles_) {
    if (t.get() == &toggle) return;
  }
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  // Handles whose toggle is gone are swept out in the same pass.
  std::erase_if(toggles_, [&](const Handle<Toggle>& t) { return !t || t.get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> out;
  for (const Handle<Toggle>& t : toggles_) {
    if (Toggle* toggle = t.get(); toggle != nullptr && toggle->isActiveAndEnabled())
      out.push_back(toggle);
  }
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  const auto members = Members();
  return std::any_of(members.begin(), members.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : Members()) {
    if (t->isOn()) on.push_back(t);
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(Notify notify) {
  const bool allowed = allowSwitchOff_;
  // Otherwise Toggle::Set would turn the last one straight back on.
  allowSwitchOff_ = true;
  for (Toggle* t : Members()) {
    notify == Notify::Yes ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff_ = allowed;
}

// The toggle must already be on: the others check AnyTogglesOn while switching off, and would
// refuse if none were.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, Notify notify) {
  for (Toggle* t : Members()) {
    if (t == &toggle) continue;
    notify == Notify::Yes ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::EnsureValidState() {
  const auto members = Members();
  if (members.empty()) return;
  const auto on = ActiveToggles();
  if (on.empty()) {
    if (!allowSwitchOff_) members.front()->SetIsOn(true);
    return;
  }
  // The earliest registered toggle that is on wins.
  for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

}  // namespace engine
