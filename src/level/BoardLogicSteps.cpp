// The board's logic messages as the frame loop hands them over, and its render step.
#include "level/BoardLogicSteps.h"

#include <any>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/BoardMessages.h"
#include "board/Element.h"
#include "board/messages/ButterFlyToTargetMessage.h"
#include "board/messages/CreateBombWhenFinish.h"
#include "board/messages/GloveMove.h"
#include "board/messages/GoldFlyToTargetMessage.h"
#include "board/messages/ProcessDoubleClick.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/RemoveElementListToBombMessage.h"
#include "board/messages/SwitchMessage.h"
#include "core/app/ActionUpdate.h"
#include "core/app/ExtendMethod.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "level/BoardRoutines.h"
#include "level/BonusRoutines.h"
#include "level/GameLogic/GameLogic.h"
#include "level/RenderManager.h"
#include "rules/DealElementTool.h"

namespace game {

namespace {

// Turns the logic messages of the frame loop into work on a board. HandleLogicMessage first looks
// up the board a message names and refuses the message while that board's area change is pending.
// Otherwise it unwraps the payload by kind and either acts at once or starts a routine for the
// next frame. Swaps go through HandleSwitchElement, which hands over to a timed version when the
// glove is the current drop. RenderUpdate and ClearRenderData go to the current render manager and
// do nothing without one.
constexpr float kGloveSwapTime = 0.5f;
// Counted from the start of the glove move, like the swap time, so the board stays busy for about
// 0.7 s after the swap.
constexpr float kGloveEndTime = 1.2f;

}  // namespace

void BoardLogicSteps::Register() {
  // A function-local static is built once and lives until the program ends, so the pointer the
  // provider returns stays valid and a second call hands out the same object.
  static BoardLogicSteps steps;
  BoardSteps::SetProvider([]() -> BoardSteps* { return &steps; });
}

void BoardLogicSteps::RenderUpdate() {
  if (RenderManager* render = RenderManager::Instance()) render->RenderUpdate();
}

void BoardLogicSteps::ClearRenderData() {
  if (RenderManager* render = RenderManager::Instance()) render->ClearData();
}

namespace {

// The board a message acts on, or null for the kinds that name none.
const Board* BoardOf(const LogicMessageEvent& message) {
  const std::any& payload = message.message;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. A wrong
  // payload therefore counts as having no board here and throws later, when HandleLogicMessage
  // unwraps it.
  switch (message.type) {
    case LogicMessageType::SwitchElement:
      if (const auto* swap = std::any_cast<SwitchMessage>(&payload)) return swap->board.get();
      break;
    case LogicMessageType::RemoveElementList:
      if (const auto* list = std::any_cast<RemoveElementListMessage>(&payload)) return list->board.get();
      break;
    case LogicMessageType::ButterFlyToTarget:
      if (const auto* flight = std::any_cast<ButterFlyToTargetMessage>(&payload)) return flight->board.get();
      break;
    case LogicMessageType::GoldFlyToTarget:
      if (const auto* coins = std::any_cast<GoldFlyToTargetMessage>(&payload)) return coins->board.get();
      break;
    case LogicMessageType::RemoveElementListToCreateBomb:
      if (const auto* group = std::any_cast<RemoveElementListToBombMessage>(&payload)) return group->board.get();
      break;
    case LogicMessageType::ShowAllArea:
      if (const auto* board = std::any_cast<engine::Handle<Board>>(&payload)) return board->get();
      break;
    case LogicMessageType::ProcessDoubleClick:
      if (const auto* tap = std::any_cast<std::shared_ptr<ProcessDoubleClick>>(&payload)) {
        // The any can hold an empty shared pointer, so it is tested before the board is read.
        return *tap != nullptr ? (*tap)->board.get() : nullptr;
      }
      break;
    // CreateBombWhenFinish and ShowAllMap end up here, so an area change does not hold them back.
    default:
      break;
  }
  return nullptr;
}

template <class T>
const T& Payload(const LogicMessageEvent& message) {
  // Throws std::bad_any_cast when the payload is of another type. The reference points into the
  // message and must not be kept longer than it.
  return std::any_cast<const T&>(message.message);
}

template <class T>
const T& Shared(const LogicMessageEvent& message) {
  const auto& payload = std::any_cast<const std::shared_ptr<T>&>(message.message);
  if (payload == nullptr) throw std::invalid_argument("the payload is empty");
  return *payload;
}

}  // namespace

bool BoardLogicSteps::HandleLogicMessage(UpdateManager& loop, const LogicMessageEvent& message) {
  // The pieces of a board whose window is still moving to its next area are not played yet.
  const Board* board = BoardOf(message);
  // This comes before any side effect, so a refused message can be offered again later as if for
  // the first time.
  if (board != nullptr && board->canCheckAreaChange) return false;

  switch (message.type) {
    case LogicMessageType::SwitchElement:
      HandleSwitchElement(loop, Payload<SwitchMessage>(message));
      break;
    case LogicMessageType::RemoveElementList:
      // The lambda keeps its own copy of the payload, because it runs a frame later and the
      // message is only a reference for the length of this call.
      loop.StartRoutineNextFrame([&loop, list = Payload<RemoveElementListMessage>(message)] {
        return BoardRoutines::DealElment(loop, list);
      });
      break;
    case LogicMessageType::CreateBombWhenFinish: {
      // Copies the shared pointer, not the bonus data, so the routine works on the object that was
      // posted.
      auto bonus = std::any_cast<std::shared_ptr<game::CreateBombWhenFinish>>(message.message);
      if (bonus == nullptr) throw std::invalid_argument("the payload is empty");
      loop.StartRoutineNextFrame([&loop, bonus] { return BonusRoutines::CreateBombWhenFinish(loop, bonus); });
      break;
    }
    case LogicMessageType::ButterFlyToTarget:
      BonusRoutines::ButterFlyToTarget(loop, Payload<ButterFlyToTargetMessage>(message));
      break;
    case LogicMessageType::GoldFlyToTarget:
      loop.StartRoutineNextFrame([&loop, coins = Payload<GoldFlyToTargetMessage>(message)] {
        return BonusRoutines::CreateGold(loop, coins);
      });
      break;
    case LogicMessageType::RemoveElementListToCreateBomb:
      loop.StartRoutineNextFrame([&loop, group = Payload<RemoveElementListToBombMessage>(message)] {
        return BoardRoutines::DealElmentToCreateBomb(loop, group);
      });
      break;
    case LogicMessageType::ShowAllArea: {
      // A board destroyed while its message waited passes the area check as null and is caught
      // here.
      Board* shown = Payload<engine::Handle<Board>>(message).get();
      if (shown == nullptr) throw std::invalid_argument("the board is gone");
      HandleShowAllArea(*shown);
      break;
    }
    case LogicMessageType::ShowAllMap:
      HandleShowAllMap();
      break;
    case LogicMessageType::ProcessDoubleClick:
      // A bomb that went before its double tap came up has nothing left to set off.
      if (Element* bomb = Shared<ProcessDoubleClick>(message).elem.get()) bomb->ProcessDoubleClick();
      break;
    default:
      // Reserved kinds and unknown numbers.
      break;
  }
  // Ignored kinds also return true, so they are not kept for another frame.
  return true;
}

void BoardLogicSteps::HandleSwitchElement(UpdateManager& loop, const SwitchMessage& message) {
  Board* board = message.board.get();
  // Sent before the swap is tried, so listeners also hear of swaps that fail, and the handle they
  // get may be empty.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::SwitchElement,
                                            engine::Handle<Board>(board));
  if (const GameLogic* logic = GameLogic::Instance();
      logic != nullptr && logic->dropType() == DropType::Glove) {
    HandleGloveSwap(loop, message);
    return;
  }
  Element* dragged = message.element1.get();
  if (board == nullptr || dragged == nullptr) return;
  // False means the swap did not go through, and the dragged piece then plays its failed move in
  // the message's direction.
  if (!DealElementTool::SwitchElement(*board, dragged, message.element2.get(), message.checkMatch,
                                      false)) {
    dragged->MoveFail(message.dir);
  }
}

void BoardLogicSteps::HandleGloveSwap(UpdateManager& loop, const SwitchMessage& message) {
  Board* board = message.board.get();
  if (board == nullptr) return;
  BoardMessages::Render(RenderMessageType::GloveMove,
                        std::make_shared<GloveMove>(message.element1, message.element2));
  // The glove is reported as used at the start, whatever the later swap returns.
  if (GameLogic* logic = GameLogic::Instance()) logic->DropUsed(logic->dropType(), true);
  // BoardInput ignores presses while this count is not zero. The update below takes the one back
  // when it ends, so the two must stay paired.
  board->SetmovingCount(board->movingCount() + 1);
  // The swap itself comes at kGloveSwapTime; the board stays busy until kGloveEndTime.
  float time_ = 0.0f;
  bool isFirst = true;
  // Time is added after the tests, so the first call sees 0. With frames of 0.25 s the third call
  // sees 0.5 and swaps, and the sixth sees 1.25, frees the board and returns true to end the
  // update.
  loop.AddUpdateToManager(std::make_shared<ActionUpdate>(
      [message, time_, isFirst](float deltaTime) mutable {
        // Looked up on each call, since the board can be destroyed during the move. The timer then
        // runs out without touching it.
        Board* b = message.board.get();
        // The swap and the end are separate branches, so even one very long frame swaps first and
        // frees the board on a later call.
        if (isFirst && time_ >= kGloveSwapTime) {
          isFirst = false;
          BoardEffects::Sound("booster6_gloves");
          Element* dragged = message.element1.get();
          if (b != nullptr && dragged != nullptr &&
              !DealElementTool::SwitchElement(*b, dragged, message.element2.get(),
                                              message.checkMatch, true)) {
            dragged->MoveFail(message.dir);
          }
        } else if (time_ >= kGloveEndTime) {
          if (b != nullptr) b->SetmovingCount(b->movingCount() - 1);
          return true;
        }
        time_ += deltaTime;
        return false;
      }));
}

void BoardLogicSteps::HandleShowAllArea(Board& board) {
  engine::GameObject* container = board.container.get();
  const int n = static_cast<int>(board.AreaPosDic.size());
  if (container == nullptr || n == 0) return;
  // From the last area back to the first.
  std::vector<engine::Vector3> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The keys must run from 0 to n - 1 without a gap. Three areas are visited as 2, 1, 0.
    const engine::Vector2 anchor = board.AreaPosDic.at(n - 1 - i);
    points.emplace_back(anchor.x, anchor.y, 0.0f);
  }
  // Two seconds for each step between areas: three areas take 4 s, and a single area gives a
  // duration of 0.
  ExtendMethod::DOGameLocalPath(container->transform(), std::move(points),
                                static_cast<float>(2 * n - 2), tween::PathType::CatmullRom);
}

void BoardLogicSteps::HandleShowAllMap() {
  const GameLogic* logic = GameLogic::Instance();
  engine::Transform* parent = logic != nullptr ? logic->BoardParent.get() : nullptr;
  // Covers both a level without a parent transform and no running level at all.
  if (parent == nullptr) return;
  const auto maps = static_cast<float>(logic->levelData.boardData.size());
  const engine::Vector3 from = parent->localPosition();
  // The shift is one spacing less than the number of maps: three maps move the parent two spacings
  // along x, and a single map leaves it in place.
  ExtendMethod::DOGameTweenLocalMove(*parent, from.x + GameLogic::kMapSpacing * (maps - 1.0f), from.y, from.z,
                                     GameLogic::kMapPreviewTime);
}

}  // namespace game
