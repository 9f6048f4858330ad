// The dry run's verdict on one piece: what it would match, with which pieces, and their weight;
// it also plays the hint of that candidate move and, for auto-play, makes it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/objects/Handle.h"

namespace game {

class Board;
class Element;

class RemoveCheckInfo {
 public:
  using ElementList = std::vector<engine::Handle<Element>>;

  static constexpr float kTipTime = 0.6f;
  static constexpr float kTipScale = 1.07f;
  static constexpr float kTipNudge = 0.12f;

  // Repeats are dropped from the list (first occurrences kept) and its weights summed.
  RemoveCheckInfo(int32_t type, std::optional<ElementList> list, Board* board, Element* owner);

  // The hint: every piece of the match pulses without end (the owner also nudges toward its
  // partner), each pulse kept in its cell's seq so killing it ends the hint.
  void Tip();
  // Plays the move: the owner's swap with its partner, or a double tap on the first bomb.
  void AutoMatch();

  int32_t type = -1;  // the outcome code; -1 none
  // The pieces the match would take; none when there is no match.
  std::optional<ElementList> list;
  // Partner pieces of a candidate move, filled by the caller.
  ElementList otherList;
  engine::Handle<Board> board;
  engine::Handle<Element> owner;
  int32_t totalWeight = 0;

 private:
  // The first piece of list or otherList that is gone, if any (its last known place logged).
  bool AnyPieceMissing() const;
};

}  // namespace game
