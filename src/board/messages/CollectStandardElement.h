// Render payload: a copy of a collected colour piece flying to its target counter.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace game {

class Board;
class Element;

struct CollectStandardElement {
  // Takes InitPos from the element's world position (zero when it is gone).
  CollectStandardElement(engine::Handle<Board> board, engine::Handle<Element> element,
                         std::int32_t type, engine::Vector3 EndPos, float delay, std::int32_t layer);

  engine::Vector3 InitPos;
  std::int32_t type = 0;  // 1-based target number, also the code of the flying copy
  engine::Vector3 EndPos;
  float delay = 0.0f;  // carried
  engine::Handle<Board> board;
  engine::Handle<Element> element;
  std::int32_t layer = 0;  // sorting order of the flying copy
};

}  // namespace game
