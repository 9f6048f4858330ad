// Plays an item motion script on any object (scales absolute, moves from where the object
// started), ending with the story's end report; animation events or controls call it.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/math/Vector3.h"

namespace game {

class ItemAnimation : public engine::Component {
 public:
  engine::Vector3 startPosition;

  void StartAnim(const std::string& animStep);

 protected:
  void Start() override;
};

}  // namespace game
