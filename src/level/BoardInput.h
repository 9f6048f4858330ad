// The one way the pointer reaches the board, read once a frame by the level controller: a
// release ends the drag, the pointer leaving the dragged piece swipes it, and a press on a piece
// is the controller's tap (select it, swap it with the selected neighbour, or a booster hit).
#pragma once

#include "engine/objects/Handle.h"
#include "engine/physics/Collider2D.h"

namespace game {

class Element;
class GameLogic;

class BoardInput {
 public:
  void Step(GameLogic& logic, float deltaTime);
  // The pointer has left `piece`: while play is on, a dragged piece that is not moving ends its
  // drag and turns it into a swap toward where the pointer went.
  static void PointerLeft(Element& piece);

 private:
  static void Press(GameLogic& logic);
  // The collider the pointer was over at the last step.
  engine::Handle<engine::Collider2D> over_;
};

}  // namespace game
