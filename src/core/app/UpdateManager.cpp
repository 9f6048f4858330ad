// The one per-frame driver of the game.
#include "core/app/UpdateManager.h"

#include <algorithm>
#include <any>
#include <exception>
#include <iterator>
#include <string>
#include <utility>

#include "core/app/ActionUpdate.h"
#include "core/hooks/BoardSteps.h"
#include "core/log/DebugUtils.h"
#include "core/assets/PoolManager.h"
#include "engine/system/Debug.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

namespace game {

namespace {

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
  // One sweep keeping the order; the checks only read the tweens.
  std::erase_if(list, [](const auto& tween) {
    return tween == nullptr || tween->IsComplete() || !tween->IsActive() || !tween->IsPlaying();
  });
}

}  // namespace

void UpdateManager::Awake() {
  // The newest copy takes the reference.
  ClaimInstance();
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
    if (BoardSteps* steps = BoardSteps::Instance()) steps->RenderUpdate();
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
    // Asking is only a read; the item is held once its Finish may drop it.
    if (!snapshot[i]->IsFinish()) {
      continue;
    }
    const std::shared_ptr<IUpdate> item = snapshot[i];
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
      // The level flow handles the board's messages; without it they are dropped.
      if (BoardSteps* steps = BoardSteps::Instance()) done = steps->HandleLogicMessage(*this, message);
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
  if (BoardSteps* steps = BoardSteps::Instance()) steps->ClearRenderData();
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
