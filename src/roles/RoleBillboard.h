// Keeps a character's picture upright before the castle camera, which looks down on the
// ground the character walks on: the picture stands on the character's feet, faces the camera
// and is mirrored when the character faces the screen's left.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Vector3.h"

namespace game {

class RoleBillboard : public engine::Component {
 public:
  // Half the picture's height in world units: how far above the feet its centre stands.
  float halfHeight = 0.0f;
  // The picture's width scale before mirroring.
  float width = 1.0f;
  // Writing is never mirrored.
  bool mirror = true;

  // Places and turns the picture for the camera now.
  void Face();

 protected:
  void LateUpdate() override { Face(); }
};

}  // namespace game
