// The castle's world: the land (sky, grounds, the castle and its rooms) as sprites under the
// land's root, the castle camera on "Main Camera" with the facade and the four limit markers.
// The land is laid out upright around the place the camera looks at; the facade turns the
// root when the scene starts and the scenery node turns back with it, so the pieces stay
// upright while the camera pans along the isometric view.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class CastleLand {
 public:
  // The land root's place and turn (the facade applies them at scene start).
  static constexpr engine::Vector3 kLandPosition{33.95f, 13.2f, -37.8f};
  static constexpr engine::Vector3 kLandTurn{30.0f, -45.0f, 0.0f};
  // Where the scenery is centred in the world: between the camera's first place for a new
  // player (who looks at the garden below the castle) and the place a new record saves (the
  // castle's towers).
  static constexpr engine::Vector3 kSceneryCentre{78.3f, 69.3f, -30.0f};

  static void Build();

  // A block of a solid colour ("Castle/" + picture) of a size in world units, or a named
  // sprite (drawn as its picture or its generated shape) scaled to that size.
  static engine::SpriteRenderer& Block(const std::string& name, engine::Transform& parent,
                                       const std::string& picture, engine::Vector3 at, float width,
                                       float height, int order);
};

}  // namespace game
