// The dry run's verdict on one piece: what it would match, with which pieces, and their weight.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Handle.h"

namespace game {

class Board;
class Element;

class RemoveCheckInfo {
 public:
  using ElementList = std::vector<engine::Handle<Element>>;

  // Repeats are dropped from the list (first occurrences kept) and its weights summed.
  RemoveCheckInfo(int32_t type, std::optional<ElementList> list, Board* board, Element* owner);

  int32_t type = -1;  // the outcome code; -1 none
  // The pieces the match would take; none when there is no match.
  std::optional<ElementList> list;
  // Partner pieces of a candidate move, filled by the caller.
  ElementList otherList;
  engine::Handle<Board> board;
  engine::Handle<Element> owner;
  int32_t totalWeight = 0;
};

}  // namespace game
