// The owner of the castle characters; here only its registry and the hiding and showing of every
// character that full-screen dialogs ask for.
#pragma once

#include <map>

#include "core/RoleView.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "roles/Role.h"
#include "core/RoleType.h"

namespace game {

class RoleManager : public engine::Component, public RoleView {
 public:
  // The castle scene's manager; null elsewhere.
  static RoleManager* Instance() { return instance.get(); }

  // The live character of each type; at most one per type.
  std::map<RoleType, engine::Handle<Role>> roleDictionary;

  // Deactivates every registered character's object.
  void HideAllRoles() override;
  // Activates every registered character whose object still exists and marks its idle action
  // finished.
  void ShowAllRoles() override;

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<RoleManager> instance;
};

}  // namespace game
