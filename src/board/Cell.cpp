// One square of a board: its piece layers, path links and flags, and what the rules ask of it.
#include "board/Cell.h"

#include <memory>
#include <string>

#include "board/Board.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/types/ElementType.h"
#include "core/app/UpdateManager.h"
#include "engine/objects/Transform.h"
#include "rules/DropAndMoveTool.h"

namespace game {

namespace {

// Answers the rules' questions about one square from its layers, and keeps its flow arrow and
// refill going. Checks of the kind, such as isBox, read the piece's type, while HaveBox and its
// like read the current color, so the two can disagree once a piece changes. Clearing the middle
// layer through Setelement starts a short timer on the frame loop that ends in CheckUpDrop.
// CalWeight stores the score that CompareTo reads, so weights must be calculated before cells are
// compared.
bool InRange(int v, int low, int high) { return v >= low && v <= high; }

bool IsTreasureCode(int v) { return v == 51 || v == 52 || v == 61 || v == 62; }

}  // namespace

void Cell::SetpathDirection(int value) {
  // Stored before the arrow is looked up, so the flow direction also holds on a cell without an
  // arrow object.
  _pathDirection = value;
  engine::GameObject* arrow = DirTip.get();
  if (arrow == nullptr) return;
  float angle = 0.0f;
  switch (static_cast<Direction>(value)) {
    // The angles imply a picture that points down when unturned: a quarter turn counterclockwise
    // about z, +90, makes it point right, and -90 left.
    case Direction::Left: angle = -90.0f; break;
    case Direction::Right: angle = 90.0f; break;
    case Direction::Up: angle = 180.0f; break;
    case Direction::Down: angle = 0.0f; break;
    // The new value is kept, but the arrow stays turned as it was.
    default: return;
  }
  arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void Cell::Setelement(Element* value) {
  // Each null call starts a timer of its own, so clearing twice in a row leads to two drop checks.
  if (value == nullptr && gameObject().activeInHierarchy()) StartRefill();
  _element = value;
}

void Cell::StartRefill() {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  // A handle rather than `this`, since the action waits in the frame loop and can outlive the
  // cell.
  const engine::Handle<Cell> self(this);
  float clock = 0.0f;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>([self, clock](float deltaTime) mutable {
    Cell* cell = self.get();
    if (cell == nullptr) return true;  // the board went away first
    // The clock is tested before the step is added, so the check comes one call after the delay is
    // passed. With steps of 0.016 s the clock reads 0, 0.016 and 0.032, and the third call fires.
    if (clock > kRefillDelay) {
      if (Board* owner = cell->board.get()) DropAndMoveTool::CheckUpDrop(*owner, *cell);
      return true;
    }
    clock += deltaTime;
    return false;
  }));
}

// Any top layer closes the cell, whatever its color, so a layer that isTopElementClear already
// calls clear still blocks until it is gone.
bool Cell::Blocked() const {
  return isBlocked || empty || topElement || isButton() || isBox() || isCat() || isFish() ||
         HaveWhitCloud() || HaveBlackCloud() || HaveButterfly();
}

bool Cell::isButton() const { return element() != nullptr && InRange(element()->type(), 71, 74); }
bool Cell::isBox() const { return element() != nullptr && InRange(element()->type(), 31, 35); }
bool Cell::isCat() const { return element() != nullptr && element()->type() == 24; }
bool Cell::isFish() const { return element() != nullptr && element()->type() == 25; }
bool Cell::isTreasure() const { return element() != nullptr && IsTreasureCode(element()->type()); }

bool Cell::HaveWhitCloud() const {
  // A cloud marked as removed stops counting at once, even while its piece is still set in the
  // cell.
  return element() != nullptr && element()->color == 41 && !element()->removed;
}
bool Cell::HaveBlackCloud() const {
  return element() != nullptr && InRange(element()->color, 42, 43) && !element()->removed;
}
bool Cell::HaveButterfly() const { return element() != nullptr && element()->color == 23; }
bool Cell::HaveBox() const { return element() != nullptr && InRange(element()->color, 31, 35); }
bool Cell::HaveButton() const { return element() != nullptr && InRange(element()->color, 71, 74); }
bool Cell::HaveTreasure() const {
  return element() != nullptr && IsTreasureCode(element()->color);
}
bool Cell::HaveShell() const {
  return element() != nullptr && element()->color == 21 && !element()->removed;
}
bool Cell::HaveJewel() const { return element() != nullptr && element()->color == 22; }
bool Cell::HaveHoney() const { return topElement && InRange(topElement->color, 20000, 24000); }
bool Cell::HaveBramble() const { return topElement && InRange(topElement->color, 10000, 13000); }
bool Cell::HaveIce() const { return bottomElement && InRange(bottomElement->color, 100, 300); }
bool Cell::HaveVase() const {
  return lastElement && InRange(lastElement->color, 1000000, 1500000);
}

int Cell::GetColor() const {
  if (empty || element() == nullptr) return 0;
  return element()->color;
}

bool Cell::isTopElementClear() const {
  const Element* top = topElement.get();
  if (top == nullptr) return true;
  const int type = top->type();
  // The type tells which kind the layer is, the color what is left of it. A bramble of type 12000
  // is clear once its color has dropped below 10000; honey has its limit at 20000. Another kind of
  // top layer is logged and counts as not clear.
  if (InRange(type, 10000, 13000)) return top->color < 10000;
  if (InRange(type, 20000, 24000)) return top->color < 20000;
  const char* name = ElementTypeName(type);
  DebugUtils::LogError(DebugType::Battle, std::string("Current Element Type is ") +
                                              (name != nullptr ? name : std::to_string(type)));
  return false;
}

// The bonuses add up: a plain piece on a cell without grass, with grassFlag set, gets 150, and 150
// more if the cell lies in a vase and has a bottom layer. A jewel takes none of these, only 300
// while a top layer covers it. The layers' own weights come on top.
int Cell::CalWeight(bool grassFlag) {
  constexpr int kBonus = 150;
  int weight = 0;
  const Element* piece = element();
  const bool holdsJewel = HaveJewel();
  const Cell* previous = PreCell.get();
  if (!isHead && !empty && !holdsJewel && previous != nullptr && previous->HaveJewel()) {
    weight += kBonus;  // the jewel above comes down through here
  }
  if (holdsJewel && topElement) weight += 2 * kBonus;
  if (grassFlag && piece != nullptr && !holdsJewel && !isHavaGrass) weight += kBonus;
  if (isInVase && bottomElement && !holdsJewel) weight += kBonus;
  if (piece != nullptr) weight += piece->getWeight();
  // topElement is not null here, because a cell without a top layer counts as clear.
  if (!isTopElementClear()) weight += topElement->getWeight();
  totalWeight = weight;
  return weight;
}

int Cell::CompareTo(const Cell& other) const { return totalWeight > other.totalWeight ? 1 : 0; }

}  // namespace game
