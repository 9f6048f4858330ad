// A piece on a board cell: set-up for its code, marks of the rules, swipe and double tap.
#include "board/Element.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/ElementGenerator.h"
#include "board/messages/ActiveShellInfo.h"
#include "board/messages/ChangeSprite.h"
#include "board/messages/CloudCreate.h"
#include "board/messages/GoldFlyToTargetMessage.h"
#include "board/messages/GrassCreate.h"
#include "board/messages/ShowOrHideSprite.h"
#include "board/messages/ShowStandbyEffect.h"
#include "board/messages/SwitchMessage.h"
#include "core/app/ActionUpdate.h"
#include "core/types/ElementType.h"
#include "core/types/GameMode.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/assets/PoolManager.h"
#include "core/app/UpdateManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "rules/DealElementTool.h"
#include "rules/DropAndMoveTool.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/LevelDisplay.h"
#include "rules/ProcessToolQueries.h"
#include "rules/RunningLevel.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

namespace game {

namespace {

// Gives a board piece its look and state for a code, then carries out what the player and the
// rules do to it. The set-up methods write the picture, `color` and type, and the type setter
// announces the stand-by look and may arm a bomb. Row, column and board must be set before any
// set-up, because the piece finds its cell through them. Swipes end in a switch message or a
// refused-move nudge, while double taps and armed bombs both end in `Explode`, which runs once per
// piece. Delayed steps go through the update loop holding a handle, so a piece that has gone by
// then is skipped.
constexpr float kSelfDetonationDelay = 0.3f;
constexpr float kCloudShowDelay = 0.4f;
constexpr float kSwipeMinLength = 0.1f;
constexpr float kMoveFailOffset = 0.2f;
constexpr float kMoveFailTime = 0.125f;
// One thousandth less than the outward tween's 0.125 s, so the way back takes over just before the
// way out ends and the whole nudge lasts 0.249 s.
constexpr float kMoveFailBackDelay = 0.124f;
constexpr int kTargetWeightBonus = 150;
constexpr int kCloudSlot = 11;

// Both ends count: `InRange(14, 10, 14)` is true.
bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// Kinds a player may swipe or tap.
void ShowTapEffect(Board& board, bool shown) {
  if (engine::GameObject* tap = board.TapEffect.get()) tap->SetActive(shown);
}

// Adds one to the cloud slot of both target lists, so the number required grows with each cloud
// that appears in play. Nothing happens unless the code is a target of the level. With
// `isUpdateTargetInfo` false the lists still change and just the display is left as it was.
void RaiseCloudTarget(RunningLevel& logic, int code, bool isUpdateTargetInfo) {
  if (!ProcessToolQueries::ElementInTargetState(code)) return;
  auto raise = [](std::vector<int>& slots) {
    // Slot 11 exists from a length of 12 upward; a shorter list is left alone instead of being
    // written past its end.
    if (slots.size() > static_cast<std::size_t>(kCloudSlot)) ++slots[kCloudSlot];
  };
  raise(logic.levelData.targetList);
  raise(logic.levelData.targetListByCollect);
  if (!isUpdateTargetInfo) return;
  if (LevelDisplay* ui = LevelDisplay::Instance()) ui->UpdateTargetNum();
}

}  // namespace

void Element::Awake() { ResetSpeed(); }

// Writing the same row again keeps `isWaitForMatch`; a real change of place drops it, as the wait
// belonged to the old cell.
void Element::SetRow(int value) {
  if (value != _row) isWaitForMatch = false;
  _row = value;
}

void Element::SetCol(int value) {
  if (value != _col) isWaitForMatch = false;
  _col = value;
}

// The board's count changes on the edges of the flag alone, so setting true twice adds one, not
// two. The board should be the same at the start and end of a move, or the count will not balance.
// Without a board the flag still changes.
void Element::SetMoving(bool value) {
  if (Board* owner = board.get()) {
    if (!_Moving && value) owner->SetmovingCount(owner->movingCount() + 1);
    if (_Moving && !value) owner->SetmovingCount(owner->movingCount() - 1);
  }
  _Moving = value;
}

// The type is stored before anything else because `IsBomb` below reads it. `isShowAnim` travels in
// the stand-by message, so callers that care about it set it before calling this.
void Element::SetType(int value) {
  TypeShow = value;
  _type = value;
  if (value == 51 || value == 61) isCanClose = true;
  engine::Handle<engine::Transform> picture;
  if (engine::GameObject* picObject = img.get()) picture = &picObject->transform();
  BoardMessages::Render(RenderMessageType::ShowStandbyEffect,
             std::make_shared<ShowStandbyEffect>(engine::Handle<Element>(this), value, picture,
                                                 isShowAnim));
  RunningLevel* logic = RunningLevel::Instance();
  UpdateManager* loop = UpdateManager::Instance();
  if (!IsBomb() || logic == nullptr || !logic->BombAutoBomb() || loop == nullptr) return;
  const engine::Handle<Element> self(this);
  // The arming waits for the update loop, by which time the calling set-up has finished and the
  // piece may have been hidden or destroyed; both are checked then. Returning true ends the item
  // after this one run.
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>([self](float) {
    Element* piece = self.get();
    if (piece != nullptr && piece->gameObject().activeInHierarchy()) piece->StartSelfDetonation();
    return true;
  }));
}

// The state is tested after the delay, not before, since in 0.3 s the piece may have started to
// move, been removed or been set off by another bomb. A piece that fails the test is not tried
// again here.
void Element::StartSelfDetonation() {
  After(kSelfDetonationDelay, [](Element& piece) {
    if (!piece.IsBomb() || piece.moving() || piece.removed || piece.exploded) return;
    const Cell* cell = piece.OwnCell();
    piece.Explode(cell != nullptr && cell->isHavaGrass, -1);
  });
}

// `action` is a plain function pointer, so a lambda passed here cannot capture; it works on the
// piece it is handed. The handle is resolved on each frame, which lets the piece be destroyed
// while the delay runs.
void Element::After(float seconds, void (*action)(Element&)) {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  const engine::Handle<Element> self(this);
  float clock = 0.0f;
  loop->AddUpdateToManager(
      std::make_shared<ActionUpdate>([self, clock, seconds, action](float deltaTime) mutable {
        Element* piece = self.get();
        if (piece == nullptr) return true;  // the piece went away first
        // The test comes before the frame's time is added. With a delay of 0.4 and frames of 0.25
        // s, the clock reads 0, 0.25 and 0.5 at the first three calls, so the action runs on the
        // third.
        if (clock > seconds) {
          action(*piece);
          return true;
        }
        clock += deltaTime;
        return false;
      }));
}

bool Element::IsBomb() const { return InRange(_type, 10, 14); }

// Tests the code passed in, not the piece's own, so a code can be checked before a piece exists
// for it.
bool Element::IsStandard(int checkType) {
  return InRange(checkType, StandardElementStart, StandardElementEnd);
}

// Goes by the type, which `Upgrade` leaves unchanged, so a treasure counts as one both before and
// after it closes.
bool Element::IsTreasure() const {
  return _type == 51 || _type == 52 || _type == 61 || _type == 62;
}

void Element::ResetSpeed() { moveSpeed = PlayGameData::Instance().gameConfig.DropSpeed; }

// Adds 20 units per second for each second of falling, up to `moveMaxSpeed`: a frame of 0.05 s
// adds 1. `ResetSpeed` brings the speed back to the configured start.
void Element::SpeedUp() {
  moveSpeed = std::min(moveSpeed + 20.0f * engine::Time::deltaTime(), moveMaxSpeed);
}

// The bonus is added on top of the -1 default too. A code of weight 20 that is an unfinished
// target gives 170; one without an entry gives 149 as a target and -1 otherwise.
int Element::getWeight() const {
  int weight = -1;
  if (const RunningLevel* logic = RunningLevel::Instance()) {
    const auto entry = logic->WeightDic.find(color);
    if (entry != logic->WeightDic.end()) weight = entry->second;
  }
  if (ProcessToolQueries::ElementInTargetState(color) && !ProcessToolQueries::isCollectFinish(color)) {
    weight += kTargetWeightBonus;
  }
  return weight;
}

// Changes `color` and not the type, and does so before the message, so a receiver reading `color`
// sees the closed code. Any code other than 51 and 61 is left as it is, so a second call does
// nothing.
void Element::Upgrade() {
  if (color == 61) {
    color = 62;
    BoardMessages::Render(RenderMessageType::UpgradeNullTreasure, engine::Handle<Element>(this));
  } else if (color == 51) {
    color = 52;
    BoardMessages::Render(RenderMessageType::UpgradeTreasure, engine::Handle<Element>(this));
  }
}

// Starts the effect of the piece's type, then sends coins if the level turns bombs into gold. A
// type outside 10 to 14 has no area effect but is still marked and counted in `RemoveNum`.
// `colorToRemove` matters to type 14 alone, where -1 means a random colour of the board.
void Element::Explode(bool grassFlag, int colorToRemove) {
  if (exploded) return;
  // Set before any removal starts: if a removal reaches this piece again, the second call returns
  // at once instead of the two bombs setting each other off without end.
  exploded = true;
  if (engine::GameObject* standby = StandByBomb.get()) {
    PoolManager::Ins().DeSpawnEffect(standby, 0.0f, nullptr);
  }
  StopTweens();
  RunningLevel* logic = RunningLevel::Instance();
  if (logic != nullptr) ++logic->RemoveNum;
  Board* owner = board.get();
  if (owner != nullptr) {
    const PlayGameData& tuning = PlayGameData::Instance();
    switch (_type) {
      case 10:
        // The number of targets is the configured count times the level's factor, e.g. 3 times 2
        // gives 6; without a running level the factor is 1.
        DealElementTool::FlyRemoveOneTarger(
            *owner, _row, _col, tuning.gameConfig.BeeBombNum * (logic != nullptr ? logic->BeeLevel : 1),
            -1, grassFlag);
        break;
      case 11: DealElementTool::RemoveRow(*owner, _row, _col, grassFlag, -1); break;
      case 12: DealElementTool::RemoveCol(*owner, _row, _col, grassFlag, -1); break;
      case 13:
        DealElementTool::RemoveArea(*owner, _row, _col, tuning.gameConfig.AreaBombNum, grassFlag);
        break;
      case 14: {
        const int target =
            colorToRemove == -1 ? GetHaveElementAndCellTool::GetRandomColorInBoard(*owner) : colorToRemove;
        // The removal starts from the piece's own cell, so without one nothing is removed, though
        // the piece stays marked as exploded.
        if (Cell* self = OwnCell()) DealElementTool::RemoveColor(*owner, target, *self, grassFlag, -1);
        break;
      }
      default: break;
    }
  }
  if (logic == nullptr || !logic->BombToGold ||
      GlobalVariables::CurrentGameMode == GameMode::Tournament) {
    return;
  }
  UpdateManager* loop = UpdateManager::Instance();
  LevelDisplay* ui = LevelDisplay::Instance();
  if (loop == nullptr || ui == nullptr) return;
  const engine::Vector3 start = transform().position();
  const engine::Vector3 counter = ui->GetGoldEndPos();
  // The counter's position is brought to depth 0 before the distance is taken, and the flight ends
  // there.
  const engine::Vector3 end{counter.x, counter.y, 0.0f};
  const float speed = PlayGameData::Instance().gameConfig.CoinFlySpeed;
  // Distance over speed gives the flight time: 12 units at speed 8 take 1.5 s. A speed of 0 or
  // less gives a time of 0 instead of a division by zero.
  const float time = speed > 0.0f ? engine::Vector3::Distance(start, end) / speed : 0.0f;
  BoardMessages::Logic(LogicMessageType::GoldFlyToTarget,
                       GoldFlyToTargetMessage(start, end, time, ProcessToolQueries::GetCoinNumByBombType(_type), board,
                                              ContainerOf(owner)));
}

// Turns a swipe into one of the four straight directions by its longer axis. Swipes of 0.1 or
// shorter, and exact diagonals, are ignored without feedback.
void Element::ProcessDrag(engine::Vector3 deltaPos) {
  if (deltaPos.magnitude() <= kSwipeMinLength) return;
  const float ax = std::fabs(deltaPos.x);
  const float ay = std::fabs(deltaPos.y);
  Direction dir;
  if (ax > ay) {
    // The delta is start minus current, so the signs are reversed: from (2, 3) to (1.5, 3.1) it is
    // (0.5, -0.1), and the positive x means a swipe to the left.
    dir = deltaPos.x > 0 ? Direction::Left : Direction::Right;
  } else if (ax < ay) {
    dir = deltaPos.y > 0 ? Direction::Down : Direction::Up;
  } else {
    return;
  }
  Board* owner = board.get();
  if (owner == nullptr) return;
  Element* partner = GetHaveElementAndCellTool::GetElement(*owner, dir, _row, _col);
  Element* hitPiece = nullptr;
  if (partner != nullptr) {
    // The piece sent for the switch is the one whose collider lies at the neighbour's position,
    // not the neighbour found through the board. If no piece answers there, the swipe is refused
    // with a nudge.
    if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint(partner->transform().position())) {
      hitPiece = hit->GetComponent<Element>();
    }
  }
  if (hitPiece == nullptr) {
    MoveFail(dir);
    return;
  }
  BoardMessages::Logic(LogicMessageType::SwitchElement,
                       SwitchMessage(board, engine::Handle<Element>(this), engine::Handle<Element>(hitPiece), true, dir));
}

// Diagonal directions and `Mix` give a zero offset, so the piece stays in place while both tweens
// still run.
void Element::MoveFail(Direction dir) {
  engine::Vector3 offset;
  switch (dir) {
    case Direction::Left: offset = {-kMoveFailOffset, 0.0f, 0.0f}; break;
    case Direction::Right: offset = {kMoveFailOffset, 0.0f, 0.0f}; break;
    case Direction::Up: offset = {0.0f, kMoveFailOffset, 0.0f}; break;
    case Direction::Down: offset = {0.0f, -kMoveFailOffset, 0.0f}; break;
    default: break;
  }
  engine::Collider2D* collider = GetComponent<engine::Collider2D>();
  // Off for the length of the nudge; the end of the return tween turns it on again.
  if (collider != nullptr) collider->SetEnabled(false);
  const engine::Vector3 home = transform().localPosition();
  tween::DOLocalMove(transform(), home + offset, kMoveFailTime)->SetEase(tween::Ease::OutQuad);
  // The tween may outlive the collider, so its completion holds a handle and checks it rather than
  // keeping the raw pointer.
  const engine::Handle<engine::Collider2D> colliderHandle(collider);
  tween::DOLocalMove(transform(), home, kMoveFailTime)
      ->SetDelay(kMoveFailBackDelay)
      .SetEase(tween::Ease::OutQuad)
      .OnComplete([colliderHandle] {
        if (engine::Collider2D* c = colliderHandle.get()) c->SetEnabled(true);
      });
}

// Works on a bomb at rest whose cell has a clear top layer; in any other case the tap costs
// nothing. The success message goes out before the explosion, so its receivers run while the bomb
// has not yet gone off. The move is booked after the explosion has been started.
void Element::ProcessDoubleClick() {
  if (!IsBomb() || exploded || _Moving || removed) return;
  Cell* cell = OwnCell();
  if (cell == nullptr || !cell->isTopElementClear()) return;
  Board* owner = board.get();
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::DoubleClickSuccess,
                                            engine::Handle<Board>(owner));
  if (owner != nullptr) ShowTapEffect(*owner, false);
  Explode(cell->isHavaGrass, -1);
  if (RunningLevel* logic = RunningLevel::Instance()) {
    logic->SetTotleMoveCount(logic->TotleMoveCount() + 1);
    logic->isMoveCountReduce = true;
  }
}

void Element::CreateStandard(int code, bool isAnim, bool isUpdateTargetInfo) {
  // Kept before `color` is overwritten, because code 43 below must know whether the piece was a 42
  // until now.
  const int previous = color;
  SetPicture(code);
  SetImgOrder(15);
  isShowAnim = isAnim;
  color = code;
  SetType(code);

  RunningLevel* logic = RunningLevel::Instance();
  Board* owner = board.get();
  switch (code) {
    case 21: {
      // A shell under a covered top layer is told to be inactive from the start.
      const Cell* cell = OwnCell();
      if (cell != nullptr && !cell->isTopElementClear()) {
        BoardMessages::Render(RenderMessageType::ActiveShell,
                   std::make_shared<ActiveShellInfo>(engine::Handle<Element>(this), false));
      }
      break;
    }
    case 22:
      if (owner != nullptr) ++owner->JewelNum;
      break;
    case 41:
    case 42: {
      if (logic != nullptr) {
        ++(code == 41 ? logic->currentWhiteCloudNum : logic->currentBlackCloudNum);
        // The level file's count already holds the clouds it places; only clouds that grow
        // during play are added (counting both left a cloud target that could never be met).
        if (owner == nullptr || !owner->layingOut) RaiseCloudTarget(*logic, code, isUpdateTargetInfo);
      }
      PostChangeSprite(code);
      // Hidden while the creation effect plays and shown after 0.4 s; without animation the hide
      // and show follow each other at once.
      PostShowOrHideSprite(false);
      if (isAnim) {
        BoardMessages::Render(code == 41 ? RenderMessageType::WhiteCloudCreate
                              : RenderMessageType::BlackCloudCreate,
                   std::make_shared<CloudCreate>(transform().position(), ContainerOf(owner)));
        After(kCloudShowDelay, [](Element& piece) { piece.PostShowOrHideSprite(true); });
      } else {
        PostShowOrHideSprite(true);
      }
      break;
    }
    case 43:
      // A piece that was a 42 was counted when it became one, so growing to 43 must not count it
      // again; a piece set directly to 43 is counted here.
      if (previous == 42) {
        PostChangeSprite(42);
      } else if (logic != nullptr) {
        ++logic->currentBlackCloudNum;
      }
      if (isAnim) {
        BoardMessages::Render(RenderMessageType::BlackCloudLevelUp,
                   std::make_shared<CloudCreate>(transform().position(), ContainerOf(owner)));
        // The picture changes after the effect has run for 0.4 s. A piece grown from 42 keeps its
        // old look until then, by the sprite message just above.
        After(kCloudShowDelay, [](Element& piece) { piece.PostChangeSprite(43); });
      } else {
        PostChangeSprite(43);
      }
      break;
    case 71:
    case 72:
    case 73:
    case 74: ConnectButtonRopes(); break;
    default: break;
  }
}

// Joins this button to each neighbouring button with one rope, whichever of the two is made
// second. Both must have their `color` set to 71 to 74 first, which is why the caller writes
// `color` before it gets here.
void Element::ConnectButtonRopes() {
  Board* owner = board.get();
  if (owner == nullptr) return;
  struct Side {
    Direction dir;
    engine::Handle<engine::GameObject> Element::*mine;
    engine::Handle<engine::GameObject> Element::*theirs;
    float angle;
  };
  // Each row pairs a side with the opposite handle of the neighbour. For a button to the left, the
  // rope is turned by 180 degrees and stored as this piece's `LeftXian` and the neighbour's
  // `RightXian`.
  static constexpr Side kSides[] = {
      {Direction::Left, &Element::LeftXian, &Element::RightXian, 180.0f},
      {Direction::Right, &Element::RightXian, &Element::LeftXian, 0.0f},
      {Direction::Up, &Element::UpXian, &Element::DownXian, 90.0f},
      {Direction::Down, &Element::DownXian, &Element::UpXian, -90.0f},
  };
  for (const Side& side : kSides) {
    Cell* next = GetHaveElementAndCellTool::GetCellInMaxMap(*owner, side.dir, _row, _col);
    if (next == nullptr) continue;
    Element* neighbour = next->element();
    // A handle that is already filled means this side has its rope, so a repeated set-up adds no
    // second one.
    if (neighbour == nullptr || !InRange(neighbour->color, 71, 74) || this->*side.mine) continue;
    engine::GameObject* rope = engine::Prefabs::Instantiate(ElementGenerator::kRopePath, &transform());
    if (rope == nullptr) continue;
    rope->transform().SetLocalPosition(engine::Vector3::zero());
    rope->transform().SetLocalEulerAngles({0.0f, 0.0f, side.angle});
    // The rope is a child of this piece but is recorded in both, so either button can find it.
    this->*side.mine = rope;
    neighbour->*side.theirs = rope;
  }
}

// Places the piece on its cell, records it as the cell's bottom layer and then dresses it by code.
// Grass, code 600, takes its own path and returns early, since it also changes the level's count
// and joins up with its neighbours.
void Element::CreateBottom(int code, bool isAnim, bool /*isUpdateTarget*/) {
  Board* owner = board.get();
  Cell* cell = OwnCell();
  if (engine::Transform* container = ContainerOf(owner)) {
    transform().SetParent(container, engine::Reparent::KeepLocal);
  }
  if (cell != nullptr) transform().SetLocalPosition(cell->transform().localPosition());
  gameObject().SetName("bottom_elem_" + std::to_string(_row) + "_" + std::to_string(_col));
  SetImgOrder(10);
  // The layer shares its spot with the piece above it, so its collider is off to leave touches and
  // point queries to that piece.
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  if (cell != nullptr) cell->bottomElement = this;

  if (code == 600) {
    if (RunningLevel* logic = RunningLevel::Instance()) --logic->totalNumBeGrass;
    if (cell != nullptr) cell->isHavaGrass = true;
    PostChangeSprite(600);
    color = 600;
    SetType(600);
    LayGrass(isAnim);
    return;
  }
  engine::GameObject* picture = img.get();
  // The animated 302 is drawn by a pooled effect under the picture object, so the picture's own
  // renderer is switched off.
  if (code == 302 && isAnim && picture != nullptr) {
    if (engine::SpriteRenderer* renderer = ImgRenderer()) renderer->SetEnabled(false);
    engine::GameObject* belt = PoolManager::Ins().SpawnEffect(302, &picture->transform(), true);
    if (belt != nullptr) {
      belt->transform().SetLocalPosition(engine::Vector3::zero());
      // The materials are gathered from the first such effect while the board's list is empty;
      // later ones add nothing, so the list does not grow with each piece.
      if (owner != nullptr && owner->transMatList.empty()) {
        for (auto* renderer : belt->GetComponentsInChildren<engine::Renderer>(engine::Inactive::Include)) {
          for (engine::Material* material : renderer->materials()) owner->transMatList.push_back(material);
        }
      }
    }
  } else if (picture != nullptr) {
    if (code == 301 || code == 303) {
      picture->transform().SetLocalScale({0.95f, 0.95f, 0.95f});
    } else if (code == 302 || code == 304) {
      picture->transform().SetLocalPosition(engine::Vector3::zero());
      picture->transform().SetLocalScale({0.9525813f, 0.961f, 0.0f});
    }
  }
  PostChangeSprite(code);
  color = code;
  SetType(code);
}

// Hides the grass while its effect plays, then lays a joint toward each neighbour that has grass
// and no joint on the shared border yet.
void Element::LayGrass(bool isAnim) {
  if (isAnim) {
    PostShowOrHideSprite(false);
    BoardMessages::Render(RenderMessageType::GrassCreate,
               std::make_shared<GrassCreate>(transform().position(), ContainerOf(board.get())));
    After(kCloudShowDelay, [](Element& piece) { piece.PostShowOrHideSprite(true); });
  }
  Board* owner = board.get();
  Cell* cell = OwnCell();
  if (owner == nullptr || cell == nullptr) return;
  struct Joint {
    Cell* (*neighbour)(const Board&, int, int);
    bool Cell::*theirs;
    bool Cell::*mine;
    std::string_view path;
    float angle;
  };
  static constexpr Joint kJoints[] = {
      {&GetHaveElementAndCellTool::GetCellLeftByNoDir, &Cell::haveRightGrass, &Cell::haveLeftGrass,
       ElementGenerator::kGrassJointLRPath, 180.0f},
      {&GetHaveElementAndCellTool::GetCellRightByNoDir, &Cell::haveLeftGrass, &Cell::haveRightGrass,
       ElementGenerator::kGrassJointLRPath, 0.0f},
      {&GetHaveElementAndCellTool::GetCellUpByNoDir, &Cell::haveDownGrass, &Cell::haveUpGrass,
       ElementGenerator::kGrassJointUDPath, 0.0f},
      {&GetHaveElementAndCellTool::GetCellDownByNoDir, &Cell::haveUpGrass, &Cell::haveDownGrass,
       ElementGenerator::kGrassJointUDPath, 180.0f},
  };
  for (const Joint& joint : kJoints) {
    Cell* next = joint.neighbour(*owner, _row, _col);
    // The flag read is the neighbour's for the shared border. If (2, 3) has grass and (2, 4) is
    // laid next, (2, 4) draws the joint and sets its `haveLeftGrass`; laying (2, 3) again then
    // finds that flag and draws nothing.
    if (next == nullptr || !next->isHavaGrass || next->*joint.theirs) continue;
    // Set before the joint object is made, so the border counts as joined even if no object comes
    // back.
    cell->*joint.mine = true;
    engine::GameObject* piece = engine::Prefabs::Instantiate(joint.path, &transform());
    if (piece == nullptr) continue;
    piece->transform().SetLocalPosition(engine::Vector3::zero());
    piece->transform().SetLocalEulerAngles({0.0f, 0.0f, joint.angle});
  }
}

void Element::CreateTop(int code, bool /*isAnim*/, bool /*isUpdateTarget*/) {
  PostChangeSprite(code);
  color = code;
  SetType(code);
}

// Dresses the vase picture and marks the cells under the block. Scale and rotation go to the
// picture child, so the piece's own transform stays unscaled.
void Element::CreateLast(int code, float xScale, float yScale, float zScale, float xRot, float yRot,
                         float zRot, bool /*isAnim*/, bool /*isUpdateTarget*/) {
  PostChangeSprite(code);
  if (engine::GameObject* picture = img.get()) {
    picture->transform().SetLocalScale({xScale, yScale, zScale});
    picture->transform().SetLocalEulerAngles({xRot, yRot, zRot});
  }
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  color = code;
  SetType(code);
  Board* owner = board.get();
  if (owner == nullptr) return;
  // The block spans W columns to the right and H rows downward from the anchor cell.
  int width = 1;
  int height = 1;
  switch (code) {
    case 1000000: width = 1; height = 2; break;
    case 1100000: width = 2; height = 4; break;
    case 1200000: width = 3; height = 6; break;
    case 1300000: width = 2; height = 1; break;
    case 1400000: width = 4; height = 2; break;
    case 1500000: width = 6; height = 3; break;
    default: break;
  }
  // Rows count upward, so downward means falling row numbers. Code 1100000 at row 5, column 2 is 2
  // wide and 4 high and marks rows 5 to 2 in columns 2 and 3. Positions without a cell are
  // skipped, so a block may reach past the board.
  for (int r = _row; r > _row - height; --r) {
    for (int c = _col; c < _col + width; ++c) {
      if (Cell* cell = owner->CellAt(r, c)) cell->isInVase = true;
    }
  }
}

// May turn an existing piece into a bomb: running tweens are stopped and `color` becomes -1, so
// the type alone tells what it is. With `isDrop` the drop check for its cell runs at once, before
// this returns.
void Element::CreateBomb(int bombType, bool /*grassFlag*/, bool /*isUpdateTarget*/, bool isDrop,
                         bool isAnim, bool /*isUpdateTarget2*/) {
  color = -1;
  isShowAnim = isAnim;
  SetType(bombType);
  StopTweens();
  PostChangeSprite(bombType);
  SetImgOrder(15);
  if (!isDrop) return;
  Board* owner = board.get();
  Cell* cell = OwnCell();
  if (owner != nullptr && cell != nullptr) DropAndMoveTool::CheckDrop(*owner, *cell);
}

engine::SpriteRenderer* Element::ImgRenderer() const {
  engine::GameObject* picture = img.get();
  return picture != nullptr ? picture->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Looked up afresh on each call, so it follows `SetRow` and `SetCol`; null without a board.
Cell* Element::OwnCell() const {
  const Board* owner = board.get();
  return owner != nullptr ? owner->CellAt(_row, _col) : nullptr;
}

void Element::SetPicture(int code) {
  engine::SpriteRenderer* renderer = ImgRenderer();
  if (renderer == nullptr) return;
  const auto picture = GeneralConfig::ElementPictures.find(code);
  // A code without an entry clears the sprite instead of leaving the previous code's picture on
  // show.
  renderer->SetSprite(picture != GeneralConfig::ElementPictures.end() ? picture->second
                                                                      : std::nullopt);
}

void Element::SetImgOrder(int order) {
  if (engine::SpriteRenderer* renderer = ImgRenderer()) renderer->SetSortingOrder(order);
}

void Element::PostChangeSprite(int code) {
  BoardMessages::Render(RenderMessageType::ChangeSprite, std::make_shared<ChangeSprite>(img, code));
}

void Element::PostShowOrHideSprite(bool shown) {
  BoardMessages::Render(RenderMessageType::ShowOrHideSprite,
             std::make_shared<ShowOrHideSprite>(engine::Handle<engine::SpriteRenderer>(ImgRenderer()),
                                                shown));
}

// Ends the tweens that target this transform, so they cannot go on moving a piece that has
// exploded or become a bomb.
void Element::StopTweens() { tween::TweenManager::KillTarget(&transform()); }

}  // namespace game
