// A name written in the castle's world on the plane of what carries it: what a placeholder
// picture shows until its drawing exists.
#pragma once

#include <optional>
#include <string>

#include "engine/render/SpriteRef.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class WorldLabel {
 public:
  // A label `width` world units wide, centred at `at` under `parent`.
  static engine::GameObject& Create(const std::string& text, engine::Transform& parent, engine::Vector3 at,
                                    float width);
  // True when the picture has no drawing yet (it shows as a generated shape).
  static bool IsPlaceholder(const std::optional<engine::SpriteRef>& picture);
};

}  // namespace game
