// The castle characters as objects: the templates the role manager creates them from and the
// heroine's scene object, each with its navigation agent, animator, sorting group and shadow,
// drawn as placeholders until their art exists.
#pragma once

#include <string>
#include <string_view>

#include "core/types/RoleType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class RoleManager;

class RoleTemplates {
 public:
  // Seconds of one play-through of a named animation, and of the walking loops.
  static constexpr float kAnimationLength = 1.5f;
  static constexpr float kIdleLength = 2.0f;
  static constexpr float kWalkLength = 1.0f;

  // "Prefabs/Roles/" + the type's name.
  static std::string PathOf(RoleType type);
  // Registers John, Arthur, the cat and Dezu (again, after an engine reset).
  static void Register();
  // The heroine's scene object, "Role_Brena", under parent.
  static engine::GameObject& BuildHeroine(engine::Transform* parent);
  // Points the manager at the four templates.
  static void Fill(RoleManager& manager);

 private:
  static engine::GameObject& Build(RoleType type, engine::Transform* parent, std::string_view name);
};

}  // namespace game
