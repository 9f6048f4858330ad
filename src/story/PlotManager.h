// The castle's story player: plays a task's story step by step, one piece of work per set
// section of a step on the manager that owns that kind of work, and moves on once every piece
// has reported and the step's own time is over. At the end it pays the task's scrolls, tells
// the task model, unlocks what the story names and leads into the castle tutorials.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "castle/scene/CastleStory.h"
#include "core/hooks/StoryState.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "chapter/CDAction.h"
#include "progression/ItemIndex.h"
#include "chapter/Task.h"
#include "story/PlotConfigData.h"

namespace game {

class PlotManager : public engine::Component, public CastleStory, public StoryState {
 public:
  static constexpr std::string_view PlotConfigPath = "Config/Plot/PlotConfig";
  // Before a task row's story starts, and before an automatic task's after the one it follows.
  static constexpr float kTaskStartDelay = 0.2f;
  static constexpr float kAutoTaskDelay = 0.1f;

  // The story player of the loaded castle scene; null in the other scenes.
  static PlotManager* Instance() { return instance.get(); }

  // Requests the story of task taskID (sub-step taskStep, -1 the task) after delayTime seconds.
  void DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn);
  // At once, with the characters under story control first.
  void StartNewPlotWithTaskId(int32_t taskID, int32_t taskStep);
  // Plays the task from its first step. A null task (no such story) ends at once.
  void StartNewPlot(Task* currTask);
  // Plays one action as a one-step story, then the normal end of a story.
  void DealSingleAction(const CDAction& currAction);
  // A report for step plotStep (-1: whichever step runs) completes one open condition.
  void FinishOneCondition(int32_t plotStep);
  // A castle item's effect began: the step's characters start now.
  void PlotInsertRoleAction() override;
  // Whether the step after the running one has a conversation.
  bool JudgeNextStepHaveDialog() const;
  // Jumps past the running step and the conversation-only steps after it, or ends the story.
  void SkipNewStep() override;
  bool IsPlotFinish() const override { return isPlotFinish; }
  bool IsStepFinished() const override { return isStepFinished; }
  // Ends the rename step the player confirmed.
  void FinishRenameStep() override;
  // Stops the story at once with nothing paid or unlocked.
  void CancelAllStep() override;
  // The castle's reports: an item effect of the running step, a room of the running step.
  void ItemAniFinishStep() override;
  void RoomUnlockFinishStep() override;
  // The variant names of an item, from the story's item table.
  std::string GetItemNameWithID(int roomIndex, int itemIndex) override;
  // The item the legacy plot of that id animates; nothing when it names none.
  std::optional<ItemIndex> GetPlotUnlockItemInfo(int32_t plotID) const;

  // Legacy string plots of the plot table: steps split by ';', actions of a step by ',', each a
  // letter and its argument. Nothing in the game plays them any more; they are kept whole.
  // Plays the plot of that id; an id without a row plays the previous plot again.
  void StartPlot(int32_t plotID);
  // Starts step Step (from 1) of the current string plot.
  void DealPlot(int32_t Step);
  // The end of a string plot: the task model told, the castle released, the items unlocked.
  void DealPlotFinish();
  // The items the plot's "I" actions name.
  void DealUnlockItemID();
  // The first row of that id, or null; the id becomes the current one.
  const PlotConfigData* LoadPlot(int32_t plotID);
  // Ends the running string plot at once, as if it had played to its end.
  void SkipStep();
  // Ends the running step of a string plot; the plot goes on with its next step.
  void SkipOneStep();

  std::vector<PlotConfigData> plotConfig;
  std::vector<bool> stepFinishCondition;
  bool isStepFinished = true;
  // True while no story is requested, waits to start or plays.
  bool isPlotFinish = true;
  // False while the running step's own time runs.
  bool delayTimeFinish = true;
  std::optional<CDAction> currPlotAction;
  // The story being played; it is the chapter's own object (a skip shortens it there).
  Task* currTaskPlot = nullptr;
  int32_t currTaskID = 0;
  int32_t currTaskStepID = -1;
  bool hideAllBtn = false;
  std::vector<ItemIndex> unlockItemID;
  std::vector<int32_t> unlockRoomID;
  // 1-based number of the running step; 0 = none.
  int32_t currStep = 0;
  std::optional<PlotConfigData> currPLotData;
  int32_t currPlotID = 0;
  std::vector<std::string> allStep;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine FirstStart();
  engine::Routine DelayStart(int32_t taskID, int32_t taskStep, float delayTime);
  engine::Routine StepRoutine();
  engine::Routine StepTime(uint64_t serial, float tm);
  engine::Routine SingleAction();
  void StartNewAction(const CDAction& action);
  void DealOtherConfig(const CDOtherConfig& other);
  void DealAudioConfig(const CDAudioConfig& audio);
  // The end of a story: cost, task model, release, unlocks, tutorials.
  void DealNewPlotFinish();
  void DealSpecialPlot();
  // After a story's unlocks: the tutorial stories' next steps (only the buttons in cinema mode).
  void EndOfStoryChecks();
  static bool CinemaMode();
  // What every story end unlocks: the items of unlockItemID (then a save) and the characters of
  // the task last played.
  void UnlockStoryItems();
  void UnlockStoryRoles();
  // A story that cannot play or go on: camera, characters and buttons given back.
  void ReleaseCastle();
  engine::Routine StringPlotLoop();
  engine::Routine StringPlotDelay(uint64_t serial, float seconds);
  // One action of a string-plot step: its conditions, then its work.
  void StartStringAction(const std::string& action);
  // Stops the work of the running string-plot step, its delays included.
  void StopStringStep();
  // Logs why and ends the string plot with nothing recorded.
  void AbandonStringPlot(const std::string& why);
  void DealUnFinishstep();
  void RestoreAllManager();
  void StopIdleAndTakeRoles(bool takeRoles);
  Task& PlayingTask();

  // Counts started steps, so a step time that outlives its step changes nothing.
  uint64_t actionSerial_ = 0;
  // The one-step story of a preview.
  Task singleTask_;
  // A string plot is playing.
  bool stringPlot_ = false;
  engine::Coroutine stringLoop_;

  static inline engine::Handle<PlotManager> instance;
};

}  // namespace game
