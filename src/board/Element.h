// A piece on a board cell, in any layer: so far its two codes and the removed mark.
#pragma once

#include "engine/Component.h"

namespace game {

class Element : public engine::Component {
 public:
  int color = 0;         // current code; layered obstacles count down in it
  bool removed = false;  // out of play, still on its cell while it animates
  int TypeShow = 0;

  int type() const { return _type; }  // the kind the piece was made as
  void SetType(int value);

 private:
  int _type = 0;
};

}  // namespace game
