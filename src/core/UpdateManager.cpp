// The one per-frame driver of the game.
#include "core/UpdateManager.h"

#include <algorithm>
#include <any>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/Element.h"
#include "core/ActionUpdate.h"
#include "core/DebugUtils.h"
#include "core/DropType.h"
#include "core/MessageDispatcher.h"
#include "core/PoolManager.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/Waits.h"
#include "level/BoardRoutines.h"
#include "level/BonusRoutines.h"
#include "level/BoardEffects.h"
#include "level/BoardMessages.h"
#include "level/ButterFlyToTargetMessage.h"
#include "level/CreateBombWhenFinish.h"
#include "level/ExtendMethod.h"
#include "level/GameLogic.h"
#include "level/GloveMove.h"
#include "level/GoldFlyToTargetMessage.h"
#include "level/ProcessDoubleClick.h"
#include "level/RemoveElementListMessage.h"
#include "level/RemoveElementListToBombMessage.h"
#include "engine/Input.h"
#include "level/RenderManager.h"
#include "level/SwitchMessage.h"
#include "rules/DealElementTool.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace game {

namespace {

constexpr float kGloveSwapTime = 0.5f;
constexpr float kGloveEndTime = 1.2f;

template <class List, class Ptr>
void AddOnce(List& list, const Ptr& tween, bool pause) {
  if (tween == nullptr || std::find(list.begin(), list.end(), tween) != list.end()) {
    return;
  }
  list.push_back(tween);
  if (pause) {
    tween->Pause();
  }
}

template <class List>
void PauseAll(List& list) {
  // A tween's pause cannot change the list, but copy the handles so a callback that does is safe.
  for (const auto& tween : List(list)) {
    if (tween) tween->Pause();
  }
}

template <class List>
void PlayAll(List& list) {
  for (const auto& tween : List(list)) {
    if (tween) tween->Play();
  }
}

// Drops the tweens that completed, were killed, or were paused by someone other than PauseGame.
template <class List>
void Prune(List& list) {
  for (auto i = list.size(); i-- > 0;) {
    const auto& tween = list[i];
    if (tween == nullptr || tween->IsComplete() || !tween->IsActive() || !tween->IsPlaying()) {
      list.erase(list.begin() + static_cast<typename List::difference_type>(i));
    }
  }
}

}  // namespace

void UpdateManager::Awake() {
  // The newest copy takes the reference.
  instance = this;
}

void UpdateManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::O)) {
    // isP starts false, so the first press resumes and the second pauses.
    if (isP) {
      PauseGame();
    } else {
      PlayGame();
    }
    isP = !isP;
  }

  if (isCanRenderUpdateInGameScene) {
    if (RenderManager* render = RenderManager::Instance()) {
      render->RenderUpdate();
    }
  }

  // Checked before each step: a pause made by a game-scene item or a message must also hold
  // back the rest, or the prune would drop the tweens it has just paused.
  if (_isCanUpdateInGameScene) GameLoopUpdate();
  if (_isCanUpdateInGameScene) logicMessageUpdate();
  if (_isCanUpdateInGameScene) CheckSequenceList();
  if (_isCanUpdateInGameScene) CheckTweenList();

  NormalLoopUpdate();
}

void UpdateManager::RunPass(UpdateList_t& live, UpdateList_t& snapshot,
                            const std::uint64_t* clears, float deltaTime) {
  snapshot.clear();
  snapshot.insert(snapshot.end(), live.begin(), live.end());
  // Emptied on every way out, a throwing item included, so the next pass starts clean.
  struct EmptyOnExit {
    UpdateList_t& list;
    ~EmptyOnExit() { list.clear(); }
  } emptyOnExit{snapshot};

  const std::uint64_t clearsAtStart = clears != nullptr ? *clears : 0;
  auto wasCleared = [&] { return clears != nullptr && *clears != clearsAtStart; };

  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    // Held here so that an item dropped by its own step lives until the step returns.
    const std::shared_ptr<IUpdate> item = snapshot[i];
    item->ToUpdate(deltaTime);
    if (wasCleared()) {
      return;
    }
  }

  // Backwards, so removal by index stays right while items are only appended behind the
  // snapshot's entries; a clear ends the pass before an index could go stale.
  for (std::size_t i = snapshot.size(); i-- > 0;) {
    const std::shared_ptr<IUpdate> item = snapshot[i];
    if (!item->IsFinish()) {
      continue;
    }
    item->Finish();
    if (wasCleared()) {
      return;
    }
    live.erase(live.begin() + static_cast<UpdateList_t::difference_type>(i));
  }
}

void UpdateManager::GameLoopUpdate() {
  RunPass(UpdateList, logicUpdateList, &updateListClears_, engine::Time::deltaTime());
}

void UpdateManager::NormalLoopUpdate() {
  if (NormalUpdateList.empty()) {
    return;
  }
  RunPass(NormalUpdateList, normalLogicUpdateList, nullptr, engine::Time::deltaTime());
}

void UpdateManager::AddUpdateToManager(std::shared_ptr<IUpdate> update) {
  if (update == nullptr) {
    engine::Debug::LogError("UpdateManager: a null update item was not added");
    return;
  }
  UpdateList.push_back(std::move(update));
}

void UpdateManager::AddNormalUpdateToManager(std::shared_ptr<IUpdate> update) {
  if (update == nullptr) {
    engine::Debug::LogError("UpdateManager: a null update item was not added");
    return;
  }
  NormalUpdateList.push_back(std::move(update));
}

void UpdateManager::AddMessageToLogicUpdate(LogicMessageEvent message) {
  logicMessageList.push_back(std::move(message));
}

void UpdateManager::ClearLogicList() { logicMessageList.clear(); }

void UpdateManager::logicMessageUpdate() {
  std::move(logicMessageList.begin(), logicMessageList.end(),
            std::back_inserter(currentlogicMessageList));
  ClearLogicList();

  // Messages posted by the handlers go to the pending list and wait for the next frame.
  std::size_t handled = 0;
  while (handled < currentlogicMessageList.size()) {
    // A copy: a handler may clear the lists under it.
    const LogicMessageEvent message = currentlogicMessageList[handled];
    bool done = true;
    try {
      done = HandleLogicMessage(message);
    } catch (const std::exception& e) {
      // A message that cannot be handled is dropped, so it never fails a second frame.
      DebugUtils::LogError(DebugType::Battle, "UpdateManager: logic message " +
                                                  std::to_string(static_cast<int>(message.type)) +
                                                  " not handled: " + e.what());
    }
    if (!done) break;
    ++handled;
  }
  // A message that must wait stays, with those behind it, for the next frame; the ones before
  // it are done and must not be handled twice.
  handled = std::min(handled, currentlogicMessageList.size());
  currentlogicMessageList.erase(
      currentlogicMessageList.begin(),
      currentlogicMessageList.begin() + static_cast<std::ptrdiff_t>(handled));
}

namespace {

// The board a message acts on, or null for the kinds that name none.
const Board* BoardOf(const LogicMessageEvent& message) {
  const std::any& payload = message.message;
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
        return *tap != nullptr ? (*tap)->board.get() : nullptr;
      }
      break;
    default:
      break;
  }
  return nullptr;
}

template <class T>
const T& Payload(const LogicMessageEvent& message) {
  return std::any_cast<const T&>(message.message);
}

template <class T>
const T& Shared(const LogicMessageEvent& message) {
  const auto& payload = std::any_cast<const std::shared_ptr<T>&>(message.message);
  if (payload == nullptr) throw std::invalid_argument("the payload is empty");
  return *payload;
}

}  // namespace

bool UpdateManager::HandleLogicMessage(const LogicMessageEvent& message) {
  // The pieces of a board whose window is still moving to its next area are not played yet.
  const Board* board = BoardOf(message);
  if (board != nullptr && board->canCheckAreaChange) return false;

  switch (message.type) {
    case LogicMessageType::SwitchElement:
      HandleSwitchElement(Payload<SwitchMessage>(message));
      break;
    case LogicMessageType::RemoveElementList:
      StartRoutineNextFrame([this, list = Payload<RemoveElementListMessage>(message)] {
        return DealElment(list);
      });
      break;
    case LogicMessageType::CreateBombWhenFinish: {
      auto bonus = std::any_cast<std::shared_ptr<game::CreateBombWhenFinish>>(message.message);
      if (bonus == nullptr) throw std::invalid_argument("the payload is empty");
      StartRoutineNextFrame([this, bonus] { return CreateBombWhenFinish(bonus); });
      break;
    }
    case LogicMessageType::ButterFlyToTarget:
      HandleButterFlyToTarget(Payload<ButterFlyToTargetMessage>(message));
      break;
    case LogicMessageType::GoldFlyToTarget:
      StartRoutineNextFrame([this, coins = Payload<GoldFlyToTargetMessage>(message)] {
        return CreateGold(coins);
      });
      break;
    case LogicMessageType::RemoveElementListToCreateBomb:
      StartRoutineNextFrame([this, group = Payload<RemoveElementListToBombMessage>(message)] {
        return DealElmentToCreateBomb(group);
      });
      break;
    case LogicMessageType::ShowAllArea: {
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
  return true;
}

void UpdateManager::HandleSwitchElement(const SwitchMessage& message) {
  Board* board = message.board.get();
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::SwitchElement,
                                            engine::Handle<Board>(board));
  if (const GameLogic* logic = GameLogic::Instance();
      logic != nullptr && logic->dropType() == DropType::Glove) {
    HandleGloveSwap(message);
    return;
  }
  Element* dragged = message.element1.get();
  if (board == nullptr || dragged == nullptr) return;
  if (!DealElementTool::SwitchElement(*board, dragged, message.element2.get(), message.checkMatch,
                                      false)) {
    dragged->MoveFail(message.dir);
  }
}

void UpdateManager::HandleGloveSwap(const SwitchMessage& message) {
  Board* board = message.board.get();
  if (board == nullptr) return;
  BoardMessages::Render(RenderMessageType::GloveMove,
                        std::make_shared<GloveMove>(message.element1, message.element2));
  if (GameLogic* logic = GameLogic::Instance()) logic->DropUsed(logic->dropType(), true);
  board->SetmovingCount(board->movingCount() + 1);
  // The swap itself comes at kGloveSwapTime; the board stays busy until kGloveEndTime.
  float time_ = 0.0f;
  bool isFirst = true;
  AddUpdateToManager(std::make_shared<ActionUpdate>(
      [message, time_, isFirst](float deltaTime) mutable {
        Board* b = message.board.get();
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

void UpdateManager::HandleButterFlyToTarget(const ButterFlyToTargetMessage& message) {
  BonusRoutines::ButterFlyToTarget(*this, message);
}

void UpdateManager::HandleShowAllArea(Board& board) {
  engine::GameObject* container = board.container.get();
  const int n = static_cast<int>(board.AreaPosDic.size());
  if (container == nullptr || n == 0) return;
  // From the last area back to the first.
  std::vector<engine::Vector3> points;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const engine::Vector2 anchor = board.AreaPosDic.at(n - 1 - i);
    points.emplace_back(anchor.x, anchor.y, 0.0f);
  }
  ExtendMethod::DOGameLocalPath(container->transform(), std::move(points),
                                static_cast<float>(2 * n - 2), tween::PathType::CatmullRom);
}

void UpdateManager::HandleShowAllMap() {
  const GameLogic* logic = GameLogic::Instance();
  engine::Transform* parent = logic != nullptr ? logic->BoardParent.get() : nullptr;
  if (parent == nullptr) return;
  const auto maps = static_cast<float>(logic->levelData.boardData.size());
  const engine::Vector3 from = parent->localPosition();
  ExtendMethod::DOGameTweenLocalMove(*parent, from.x + GameLogic::kMapSpacing * (maps - 1.0f), from.y, from.z,
                                     GameLogic::kMapPreviewTime);
}

void UpdateManager::StartRoutineNextFrame(std::function<engine::Routine()> make) {
  const engine::Handle<UpdateManager> self(this);
  AddUpdateToManager(std::make_shared<ActionUpdate>([self, make = std::move(make)](float) {
    if (UpdateManager* loop = self.get()) loop->StartCoroutine(make());
    return true;
  }));
}

engine::Routine UpdateManager::WaitGameTime(float seconds) {
  auto counter = std::make_shared<float>(0.0f);
  AddUpdateToManager(std::make_shared<ActionUpdate>([counter, seconds](float deltaTime) {
    if (*counter <= seconds) *counter += deltaTime;
    return *counter > seconds;
  }));
  // Frame by frame rather than through a waited-for condition: a capturing lambda inside the
  // co_await is destroyed twice by the compiler this builds with.
  while (!(*counter > seconds)) co_await engine::NextFrame{};
}

engine::Routine UpdateManager::DealElment(RemoveElementListMessage message) {
  return BoardRoutines::DealElment(*this, std::move(message));
}

engine::Routine UpdateManager::DealElmentToCreateBomb(RemoveElementListToBombMessage message) {
  return BoardRoutines::DealElmentToCreateBomb(*this, std::move(message));
}

engine::Routine UpdateManager::CreateBombWhenFinish(std::shared_ptr<game::CreateBombWhenFinish> message) {
  return BonusRoutines::CreateBombWhenFinish(*this, std::move(message));
}

engine::Routine UpdateManager::CreateGold(GoldFlyToTargetMessage message) {
  return BonusRoutines::CreateGold(*this, std::move(message));
}

void UpdateManager::AddTweenToList(const tween::TweenPtr& tween) { AddOnce(logicTween, tween, isPause); }

void UpdateManager::AddSequenceToList(const tween::SequencePtr& sequence) {
  AddOnce(logicSequence, sequence, isPause);
}

tween::SequencePtr UpdateManager::GetSequence() {
  tween::SequencePtr sequence = tween::MakeSequence();
  AddSequenceToList(sequence);
  return sequence;
}

void UpdateManager::PauseGame() {
  isPause = true;
  LogicSequencePause();
  LogicTweenPause();
  _isCanUpdateInGameScene = false;
  isCanRenderUpdateInGameScene = false;
  PoolManager::Ins().PauseEffect();
}

void UpdateManager::PlayGame() {
  isPause = false;
  LogicSequencePlay();
  LogicTweenPlay();
  _isCanUpdateInGameScene = true;
  isCanRenderUpdateInGameScene = true;
  PoolManager::Ins().PlayEffect();
}

void UpdateManager::ClearLoopData() {
  ClearSequence();
  ClearTween();
  ClearLogicUpdata();
  ClearRenderUpdate();
  // Every running tween goes, not only the registered ones.
  tween::TweenManager::Reset();
}

void UpdateManager::ClearTween() { logicTween.clear(); }

void UpdateManager::ClearSequence() { logicSequence.clear(); }

void UpdateManager::ClearLogicUpdata() {
  logicUpdateList.clear();
  UpdateList.clear();
  ++updateListClears_;
}

void UpdateManager::ClearRenderUpdate() {
  if (RenderManager* render = RenderManager::Instance()) {
    render->ClearData();
  }
}

void UpdateManager::LogicTweenPause() { PauseAll(logicTween); }
void UpdateManager::LogicTweenPlay() { PlayAll(logicTween); }
void UpdateManager::LogicSequencePause() { PauseAll(logicSequence); }
void UpdateManager::LogicSequencePlay() { PlayAll(logicSequence); }
void UpdateManager::LogicUpdatePause() { _isCanUpdateInGameScene = false; }
void UpdateManager::LogicUpdatePlay() { _isCanUpdateInGameScene = true; }
void UpdateManager::RenderUpdatePause() { isCanRenderUpdateInGameScene = false; }
void UpdateManager::RenderUpdatePlay() { isCanRenderUpdateInGameScene = true; }

void UpdateManager::CheckSequenceList() { Prune(logicSequence); }

void UpdateManager::CheckTweenList() { Prune(logicTween); }

}  // namespace game
