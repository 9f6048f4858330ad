// A piece on a board cell, in any layer: so far its two codes and the removed mark.
#include "board/Element.h"

namespace game {

void Element::SetType(int value) {
  TypeShow = value;
  _type = value;
}

}  // namespace game
