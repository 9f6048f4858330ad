// A spinning decoration: turns about the world's forward axis at `speed` radians a second.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class Rotate : public engine::Component {
 public:
  float speed = 3;

 protected:
  void Update() override;
};

}  // namespace game
