// The match rule of the board, asked about one piece at a time, and its side-effect-free dry run.
#pragma once

#include <memory>
#include <vector>

namespace game {

class Board;
class Element;
class RemoveCheckInfo;

class RemoveMatchTool {
 public:
  // The outcome of Match for the same board and piece.
  static int RemoveMatch(Board& board, Element* piece, bool fakeMove);
  // Whether the piece now lies in a match, acting on it; the outcome code, -1 for none.
  static int Match(Board& board, Element* piece, bool fakeMove);

  // What the piece would match where it stands; changes nothing. isAllArea looks over the whole
  // grid, otherwise only inside the current area.
  static std::shared_ptr<RemoveCheckInfo> RemoveMatchCheck(Board& board, Element& piece,
                                                           bool isAllArea);

  // The vertical run through the piece: for two or three pieces from the top row down; for
  // four or more the pieces above nearest first, the piece, then those below nearest first.
  static std::vector<Element*> CalVertical(Board& board, Element& piece, bool isAllArea);
  // The horizontal run: left pieces nearest first, the piece, right pieces nearest first.
  static std::vector<Element*> CalHorizontal(Board& board, Element& piece, bool isAllArea);
  // The other three pieces of the first 2x2 square of the piece's colour, or none.
  static std::vector<Element*> FindFlyBomb(Board& board, Element& piece, bool isAllArea);
};

}  // namespace game
