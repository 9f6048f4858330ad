// A standalone press area that opens the choice of table item 1 when held.
#pragma once

#include "engine/objects/Component.h"
#include "engine/input/MouseHandler.h"
#include "engine/math/Vector3.h"

namespace game {

class ItemPress : public engine::Component, public engine::MouseHandler {
 public:
  bool itemPress = false;
  float pressTime = 0;
  float showArrowTime = 0;
  engine::Vector3 startPosition;
  float pressTimer = 0;

 protected:
  void Start() override { startPosition = transform().position(); }
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

 private:
  static void OpenChoice();
};

}  // namespace game
