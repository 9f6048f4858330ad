// The one per-frame driver of the game: game-scene and normal update items, the board's logic
// messages, the registry of board tweens, and the global pause of the level.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/IUpdate.h"
#include "core/app/SingletonComponent.h"
#include "core/events/LogicMessageEvent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "tween/Sequence.h"
#include "tween/Tween.h"

namespace game {

class Board;
class Cell;

// Lives on the boot object for the whole run. Main thread only. The lists refer to items and
// tweens; whoever makes an item usually hands its only reference over here.
class UpdateManager : public engine::Component, public SingletonComponent<UpdateManager> {
 public:
  using UpdateList_t = std::vector<std::shared_ptr<IUpdate>>;

  // The newest awake copy; null before the boot object wakes.
  static UpdateManager* Instance() { return Current(); }

  // Game-scene list: runs while game-scene steps are on, stops with PauseGame, dropped by
  // ClearLoopData. An item added during a pass of its list is first stepped next frame.
  void AddUpdateToManager(std::shared_ptr<IUpdate> update);
  // Normal list: runs every frame in every scene; never cleared.
  void AddNormalUpdateToManager(std::shared_ptr<IUpdate> update);

  // Handled by the next logic-message step, in posting order.
  void AddMessageToLogicUpdate(LogicMessageEvent message);
  // Empties the pending logic messages.
  void ClearLogicList();

  // The board's logic messages are handled by the level flow (BoardSteps); their routines
  // (DealElment, DealElmentToCreateBomb, CreateBombWhenFinish, CreateGold) run on this object.
  // Starts the routine `make` gives when a game-scene item added now first runs, that is in the
  // next game-scene frame.
  void StartRoutineNextFrame(std::function<engine::Routine()> make);
  // Waits until more than `seconds` of game-scene time have gathered, counted by a game-scene
  // item, so it stops while the game is paused; a wait of 0 lasts until the next frame.
  engine::Routine WaitGameTime(float seconds);

  // Registers a board tween once, so that it pauses and resumes with the game; a tween
  // registered while the game is paused is paused at once.
  void AddTweenToList(const tween::TweenPtr& tween);
  void AddSequenceToList(const tween::SequencePtr& sequence);
  // A new empty sequence, already registered.
  tween::SequencePtr GetSequence();

  // Stops (resumes) the render step, the game-scene items, the messages, the registered tweens
  // and the pooled effects together; normal items go on. Neither checks the current state.
  void PauseGame();
  void PlayGame();

  // Drops all game-scene work without calling any Finish; also when called from inside a
  // game-scene pass, which then stops stepping the dropped items.
  void ClearLoopData();
  void ClearTween();
  void ClearSequence();
  void ClearLogicUpdata();
  void ClearRenderUpdate();

  void LogicTweenPause();
  void LogicTweenPlay();
  void LogicSequencePause();
  void LogicSequencePlay();
  void LogicUpdatePause();
  void LogicUpdatePlay();
  void RenderUpdatePause();
  void RenderUpdatePlay();

  bool isCanUpdateInGameScene() const { return _isCanUpdateInGameScene; }
  void SetisCanUpdateInGameScene(bool value) { _isCanUpdateInGameScene = value; }

  // The steps of the frame, in the order Update runs them.
  void GameLoopUpdate();
  void logicMessageUpdate();
  void CheckSequenceList();
  void CheckTweenList();
  void NormalLoopUpdate();


  std::vector<LogicMessageEvent> logicMessageList;         // pending
  std::vector<LogicMessageEvent> currentlogicMessageList;  // being handled
  // Scratch list of the board routines.
  std::vector<engine::Handle<Cell>> NextCell;
  UpdateList_t UpdateList;
  UpdateList_t NormalUpdateList;
  bool isCanRenderUpdateInGameScene = true;
  std::vector<tween::TweenPtr> logicTween;
  std::vector<tween::SequencePtr> logicSequence;
  bool isP = false;
  bool isPause = false;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // One pass over a list through its snapshot. `clears` counts how often the live list was
  // emptied (null for a list nothing empties); when that happens mid-pass the pass stops.
  static void RunPass(UpdateList_t& live, UpdateList_t& snapshot, const std::uint64_t* clears,
                      float deltaTime);

  bool _isCanUpdateInGameScene = true;
  UpdateList_t logicUpdateList;
  UpdateList_t normalLogicUpdateList;
  std::uint64_t updateListClears_ = 0;
};

}  // namespace game
