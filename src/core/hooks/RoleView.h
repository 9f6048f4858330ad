// What the general dialogs ask of the castle's characters: out of sight under a dialog, back
// after it. The role manager is the one and registers itself when it wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class RoleView : public RegisteredHook<RoleView> {
 public:
  static constexpr const char* kHookName = "RoleView";

  virtual ~RoleView() = default;

  virtual void HideAllRoles() = 0;
  virtual void ShowAllRoles() = 0;
};

}  // namespace game
