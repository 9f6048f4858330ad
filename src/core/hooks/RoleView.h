// What the general dialogs and the castle camera ask of the castle's characters: out of sight
// under a dialog, back after it, and the character a story shot follows. The role manager is the
// one and registers itself when it wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace engine {
class Transform;
}

namespace game {

class RoleView : public RegisteredHook<RoleView> {
 public:
  static constexpr const char* kHookName = "RoleView";

  virtual ~RoleView() = default;

  virtual void HideAllRoles() = 0;
  virtual void ShowAllRoles() = 0;
  // The character of that role type, or null.
  virtual engine::Transform* FindRole(int roleType) = 0;
};

}  // namespace game
