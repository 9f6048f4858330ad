// Logic payload (shared): a double tap on a bomb.
#pragma once

#include <utility>

#include "engine/objects/Handle.h"

namespace game {

class Board;
class Element;

struct ProcessDoubleClick {
  ProcessDoubleClick(engine::Handle<Board> board, engine::Handle<Element> elem)
      : board(std::move(board)), elem(std::move(elem)) {}

  engine::Handle<Board> board;
  engine::Handle<Element> elem;  // the bomb tapped twice
};

}  // namespace game
