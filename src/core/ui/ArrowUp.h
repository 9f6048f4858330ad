// A hint arrow that bobs 30 units up and down for ever.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Vector3.h"

namespace game {

class ArrowUp : public engine::Component {
 public:
  engine::Vector3 startPosition;

 protected:
  void Start() override;
  void Update() override {}
};

}  // namespace game
