// One square of a board: its piece layers, path links and flags, and what the rules ask of it.
#pragma once

#include <utility>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "tween/Sequence.h"
#include "tween/Tween.h"

namespace game {

class Board;
class Element;

class Cell : public engine::Component {
 public:
  static constexpr float kRefillDelay = 0.02f;  // seconds from emptying to asking for a piece

  int row = 0;
  int col = 0;

  // Where a piece in this cell moves next; setting it turns the flow arrow.
  int pathDirection() const { return _pathDirection; }
  void SetpathDirection(int value);
  int previousDirection = 0;
  engine::Handle<Cell> NextCell;
  engine::Handle<Cell> PreCell;

  engine::Handle<engine::GameObject> bg;  // shown where row and column share their parity
  engine::Handle<engine::GameObject> DirTip;
  engine::Handle<Board> board;

  // The middle layer. Clearing it (also when already clear) asks for a refill kRefillDelay
  // later, while the cell's object is active.
  Element* element() const { return _element.get(); }
  void Setelement(Element* value);
  engine::Handle<Element> bottomElement;  // ice, grass, belt or cat path piece
  engine::Handle<Element> lastElement;    // the vase anchored here
  engine::Handle<Element> topElement;     // bramble, honey or port marker

  bool empty = false;
  bool isInVase = false;
  bool isPort = false;
  bool isBlocked = false;
  int totalWeight = 0;
  int eleWeight = 0;
  int bottomWeight = 0;
  bool isReadyToRemove = false;
  bool DestroyBlock = false;
  bool isHead = false;
  bool isTail = false;
  bool isHavaGrass = false;
  bool isBeeFlyToThis = false;
  bool isPortalEnter = false;
  bool isPortalExit = false;
  bool haveLeftGrass = false;
  bool haveRightGrass = false;
  bool haveUpGrass = false;
  bool haveDownGrass = false;
  bool isTransHead = false;
  bool isTransTail = false;
  bool isCatHead = false;
  bool isCatTail = false;
  engine::Handle<Cell> TransNextCell;
  engine::Handle<Cell> TransPreCell;
  engine::Handle<Cell> CatNextCell;
  engine::Handle<Cell> CatPreCell;
  int transPathDirection = 0;
  int transPrePathDirection = 0;
  int catPathDirection = 0;
  int catPrePathDirection = 0;
  engine::Handle<engine::GameObject> Mask;
  engine::Handle<engine::GameObject> UpTipShow;
  engine::Handle<engine::GameObject> DownTipShow;
  engine::Handle<engine::GameObject> LeftTipShow;
  engine::Handle<engine::GameObject> RightTipShow;
  tween::SequencePtr seq;
  tween::TweenPtr myTweener;

  // Closed to swaps, matches and drops.
  bool Blocked() const;

  // By the piece's kind (type).
  bool isButton() const;
  bool isBox() const;
  bool isCat() const;
  bool isFish() const;
  bool isTreasure() const;

  // By the layers' current codes (color).
  bool HaveWhitCloud() const;
  bool HaveBlackCloud() const;
  bool HaveButterfly() const;
  bool HaveGrass() const { return isHavaGrass; }
  bool HaveBox() const;
  bool HaveButton() const;
  bool HaveTreasure() const;
  bool HaveShell() const;
  bool HaveJewel() const;
  bool HaveHoney() const;
  bool HaveBramble() const;
  bool HaveIce() const;
  bool HaveVase() const;

  // 0 for a cell that is empty or holds no piece, else the piece's colour code.
  int GetColor() const;
  int GetDirection() const { return _pathDirection; }
  int GetPreviousDirection() const { return previousDirection; }

  // The hint weight of the cell with its layers; also stored in totalWeight.
  int CalWeight(bool grassFlag);
  // Whether the top layer no longer holds the piece under it.
  bool isTopElementClear() const;
  // 1 when this cell weighs more than the other, else 0.
  int CompareTo(const Cell& other) const;
  void ActiveTipEffect(tween::SequencePtr sequence) { seq = std::move(sequence); }

 private:
  void StartRefill();

  int _pathDirection = 0;
  engine::Handle<Element> _element;
};

}  // namespace game
