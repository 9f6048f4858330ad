// Logic payload: a swap of two pieces asked for by the player or the rules.
#pragma once

#include <utility>

#include "board/Direction.h"
#include "engine/objects/Handle.h"

namespace game {

class Board;
class Element;

struct SwitchMessage {
  SwitchMessage(engine::Handle<Board> board, engine::Handle<Element> element1,
                engine::Handle<Element> element2, bool checkMatch, Direction dir)
      : element1(std::move(element1)),
        element2(std::move(element2)),
        checkMatch(checkMatch),
        board(std::move(board)),
        dir(dir) {}

  engine::Handle<Element> element1;  // the piece the player moved
  engine::Handle<Element> element2;  // its partner
  bool checkMatch = true;
  engine::Handle<Board> board;
  Direction dir = Direction::Mix;  // from element1 toward element2
};

}  // namespace game
