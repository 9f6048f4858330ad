// Render payload: a colour bomb's beams to every piece it strikes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace game {

class Board;
class Element;

struct ColorBombExplode {
  ColorBombExplode(engine::Vector3 selfPos, engine::Handle<Board> board,
                   std::vector<engine::Vector3> bombList,
                   std::vector<engine::Handle<Element>> bombElementList, std::int32_t type)
      : selfPos(selfPos),
        bombList(std::move(bombList)),
        bombElementList(std::move(bombElementList)),
        type(type),
        board(std::move(board)) {}

  engine::Vector3 selfPos;                 // the colour bomb's world position
  std::vector<engine::Vector3> bombList;   // one beam to each world position
  std::vector<engine::Handle<Element>> bombElementList;  // parallel to bombList
  // What the struck pieces become: -1 plain removal, 603 a random line bomb, else that type.
  std::int32_t type = -1;
  engine::Handle<Board> board;
};

}  // namespace game
