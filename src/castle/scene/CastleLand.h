// The castle's world: the land (sky, grounds, the castle and its rooms) as sprites under the
// land's root, the castle camera on "Main Camera" with the facade and the four limit markers.
// The land is a flat drawing turned to face the camera, which looks down on the ground at the
// land's angle: the characters walk on the ground (world y = 0) at the chapter scripts'
// coordinates, and each room's drawing stands where its part of the ground is seen.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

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
  // Where the scenery's centre is in the view of the camera at its first place for a new
  // player: a little left of and above the screen's centre (between the garden below the
  // castle that player looks at and the towers a new record saves), far ahead of the camera.
  static constexpr engine::Vector3 kSceneryInView{-0.2f, 3.2f, 72.0f};

  // A picture without its drawing is drawn this many world units a side.
  static constexpr float kPlaceholderUnits = 0.76f;

  static void Build();

  // Where the camera stands to see a point of the castle drawing (in the scenery's units, the
  // castle's keep at (0, 0.6)) at the screen's centre.
  static engine::Vector3 CameraLookingAt(engine::Vector3 drawingPoint);
  // The point of the ground (y = 0) the camera sees where it sees that point of the drawing:
  // where a character stands to be drawn there.
  static engine::Vector3 GroundUnder(engine::Vector3 drawingPoint);

  // A block of a solid colour ("Castle/" + picture) of a size in world units, or a named
  // sprite (drawn as its picture or its generated shape) scaled to that size.
  static engine::SpriteRenderer& Block(const std::string& name, engine::Transform& parent,
                                       const std::string& picture, engine::Vector3 at, float width,
                                       float height, int order);
};

}  // namespace game
