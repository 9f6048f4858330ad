// A set of toggles of which at most one is on; unless switching off is allowed, one of its
// active toggles is always on once the group is active.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  // Toggles join through Toggle::SetGroup; these keep the member list.
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);

  // Active and enabled members only.
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  // Turns every member off (with or without their listeners hearing it).
  enum class Notify { Yes, No };
  void SetAllTogglesOff(Notify notify = Notify::Yes);
  // Turns the other members off after `toggle` went on.
  void NotifyToggleOn(Toggle& toggle, Notify notify = Notify::Yes);

 protected:
  void OnEnable() override { EnsureValidState(); }
  void Start() override { EnsureValidState(); }

 private:
  // One member on (the first when none is and switching off is not allowed).
  void EnsureValidState();
  std::vector<Toggle*> Members() const;

  bool allowSwitchOff_ = false;
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
