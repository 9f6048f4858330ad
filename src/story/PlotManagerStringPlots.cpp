// The story player's legacy string plots: the step loop over a plot text of the plot table, the
// lettered actions, the skips and the end of such a plot. Every piece of work reports for the
// step it serves, so a plot of any actions plays to its end.
#include <string>
#include <vector>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "chapter/ChapterFormat.h"
#include "core/config/MathTool.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Debug.h"
#include "engine/loop/Waits.h"
#include "progression/TaskManager.h"
#include "roles/RoleManager.h"
#include "story/PlotBlankScreenManager.h"
#include "story/PlotCameraManager.h"
#include "story/PlotDialogManager.h"
#include "story/PlotItemAniManager.h"
#include "story/PlotManager.h"
#include "story/PlotMusicManager.h"
#include "story/PlotRoleAniManager.h"
#include "story/PlotRoleMoveManager.h"

namespace game {

namespace {

// The camera row of a key, for the step's own report.
void StartCameraFor(int32_t step, const std::string& key, bool followRole, const std::string& actor) {
  PlotCameraManager* camera = PlotCameraManager::Instance();
  if (camera == nullptr) return;
  // The step is set before StartCamera runs, so a report made during that call would already carry
  // the right number.
  camera->plotStep = step;
  camera->StartCamera(key, followRole, actor);
}

void StartRoleMove(const std::string& key, bool lockToRole) {
  if (PlotRoleMoveManager* moves = PlotRoleMoveManager::Instance()) moves->StartRoleMove(key, lockToRole);
}

}  // namespace

// The returned pointer goes into plotConfig and holds only until that vector changes. Where an id
// occurs twice this gives the first row, while StartPlot plays the last one.
const PlotConfigData* PlotManager::LoadPlot(int32_t plotID) {
  currPlotID = plotID;
  for (const PlotConfigData& row : plotConfig) {
    if (row.ID == plotID) return &row;
  }
  return nullptr;
}

// Copies the row, cuts its text into steps, takes the castle under story control and leaves the
// playing to StringPlotLoop. The requested id becomes the current one even when the previous row
// is played again, and DealPlotFinish later hands that id to the task model.
void PlotManager::StartPlot(int32_t plotID) {
  currPlotID = plotID;
  const PlotConfigData* row = nullptr;
  // The search runs through the whole table without stopping, so the last row of a repeated id
  // wins.
  for (const PlotConfigData& candidate : plotConfig) {
    if (candidate.ID == plotID) row = &candidate;
  }
  if (row != nullptr) {
    // The row is copied, which is what lets a later call with an unknown id play this plot again.
    currPLotData = *row;
  } else if (!currPLotData) {
    // Nothing to play again either.
    DebugUtils::LogError(DebugType::Plot, "PlotManager: no string plot " + std::to_string(plotID) + "; nothing played");
    ReleaseCastle();
    return;
  }
  // Blank parts are dropped, so step numbers count only steps with text: "C1,T2; D1.5;" gives step
  // 1 "C1,T2" and step 2 "D1.5". Only the ends of a step are trimmed; a space after a comma stays
  // and becomes the action's letter, which no case matches.
  allStep.clear();
  for (const std::string& part : ChapterFormat::Split(currPLotData->Step, ';')) {
    const std::string_view step = MathTool::Trim(part);
    if (!step.empty()) allStep.emplace_back(step);
  }
  isStepFinished = false;
  stringPlot_ = true;
  // A plot without steps takes no control here; its loop goes straight to DealPlotFinish.
  if (!allStep.empty()) {
    if (PlotCameraManager* camera = PlotCameraManager::Instance()) camera->LockCamera();
    if (RoleManager* roles = RoleManager::Instance()) roles->RoleUnderPlotControl();
    if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->HideAllBtn();
    // Collected before the first step plays, so a plot cut short by SkipStep still unlocks the
    // items of steps that never ran.
    DealUnlockItemID();
  }
  stringLoop_ = StartCoroutine(StringPlotLoop());
}

// Scans every step of allStep, not just the running one. The key is the text after the letter, so
// "I12" looks up "12"; an item named twice is listed twice.
void PlotManager::DealUnlockItemID() {
  unlockItemID.clear();
  const PlotItemAniManager* items = PlotItemAniManager::Instance();
  for (const std::string& step : allStep) {
    for (const std::string& action : ChapterFormat::Split(step, ',')) {
      if (action.empty() || action[0] != 'I' || items == nullptr) continue;
      // A key the item table lacks names no item.
      if (const std::optional<ItemIndex> item = items->GetAnimItemInfo(std::string_view(action).substr(1))) {
        unlockItemID.push_back(*item);
      }
    }
  }
}

// Drives the plot: starts a step, then checks isStepFinished once per frame until a report or a
// skip sets it. A step that is finished on return from DealPlot leads into the next one within the
// same frame.
engine::Routine PlotManager::StringPlotLoop() {
  isPlotFinish = false;
  for (int32_t step = 1;; ++step) {
    if (step > static_cast<int32_t>(allStep.size())) {
      DealPlotFinish();
      co_return;
    }
    DealPlot(step);
    // A step that could not start has ended the plot.
    if (!stringPlot_) co_return;
    while (!isStepFinished) co_await engine::NextFrame{};
  }
}

// Steps count from 1, so step 2 reads allStep[1]; a number outside the list changes nothing.
void PlotManager::DealPlot(int32_t Step) {
  if (Step < 1 || Step > static_cast<int32_t>(allStep.size())) return;
  currStep = Step;
  // The new serial cuts off delays still waiting from an earlier step, whose reports would
  // otherwise complete a condition of this one.
  ++actionSerial_;
  stepFinishCondition.clear();
  isStepFinished = false;
  for (const std::string& action : ChapterFormat::Split(allStep[static_cast<std::size_t>(Step) - 1], ',')) {
    // An empty action ends the list, and actions after it are not started.
    if (action.empty()) break;
    // A letter without an argument finishes the step at once: later actions are not started and
    // earlier ones are not waited for. It also guarantees StartStringAction at least two
    // characters.
    if (action.size() == 1) {
      isStepFinished = true;
      return;
    }
    StartStringAction(action);
    if (!stringPlot_) return;
  }
  // Only ignored letters: nothing would ever report.
  if (stepFinishCondition.empty()) isStepFinished = true;
}

// Opens the conditions of an action before starting its work, so a report made during the start
// call finds one to complete.
void PlotManager::StartStringAction(const std::string& action) {
  const std::string key = action.substr(1);
  switch (action[0]) {
    case 'C':
      stepFinishCondition.push_back(false);
      StartCameraFor(currStep, key, false, "");
      break;
    case 'R':
      stepFinishCondition.push_back(false);
      StartRoleMove(key, false);
      break;
    case 'T':
      stepFinishCondition.push_back(false);
      if (PlotDialogManager* dialog = PlotDialogManager::Instance()) {
        dialog->plotStep = currStep;
        dialog->StartDialog(key);
      }
      break;
    case 'D': {
      const std::optional<float> seconds = MathTool::ParseFloat(key);
      // Parsed before a condition is opened. On failure AbandonStringPlot clears stringPlot_,
      // which makes both DealPlot and the loop return.
      if (!seconds) {
        AbandonStringPlot("string plot " + std::to_string(currPlotID) + " step " + std::to_string(currStep) +
                          " waits \"" + key + "\", which is not a number of seconds");
        return;
      }
      stepFinishCondition.push_back(false);
      StartCoroutine(StringPlotDelay(actionSerial_, *seconds));
      break;
    }
    case 'A':
      stepFinishCondition.push_back(false);
      if (PlotRoleAniManager* roles = PlotRoleAniManager::Instance()) {
        roles->plotStep = currStep;
        roles->StartRoleAni(key);
      }
      break;
    case 'I':
      stepFinishCondition.push_back(false);
      if (PlotItemAniManager* items = PlotItemAniManager::Instance()) {
        items->plotStep = currStep;
        items->StartItemAni(key);
      }
      break;
    case 'L': {
      // The actor's letter, then the key of both its move and the camera's row.
      stepFinishCondition.push_back(false);
      // One condition is for the move and one for the camera, because each manager reports by
      // itself.
      stepFinishCondition.push_back(false);
      // "LB12" gives actor "B" and key "12". The actor's letter is there because DealPlot lets no
      // one-character action through.
      const std::string actor = action.substr(1, 1);
      const std::string moveKey = action.substr(2);
      const PlotRoleMoveManager* moves = PlotRoleMoveManager::Instance();
      const std::string type = moves != nullptr ? moves->GetRoleMoveType(moveKey, actor[0]) : "";
      // The type sets the order: "F" starts the move first and unlocked, "W" starts the camera
      // first and then the move with lockToRole set.
      if (type == "F") {
        StartRoleMove(moveKey, false);
        StartCameraFor(currStep, moveKey, true, actor);
      } else if (type == "W") {
        StartCameraFor(currStep, moveKey, true, actor);
        StartRoleMove(moveKey, true);
      } else {
        break;
      }
      if (PlotCameraManager* camera = PlotCameraManager::Instance()) camera->LockToRole(actor);
      break;
    }
    case 'S':
    case 'F':
    case 'N':
      // Nothing of theirs is left to start; they still hold the step.
      stepFinishCondition.push_back(false);
      break;
    default:
      break;
  }
}

// The serial is the one at the start of the wait. If it was 7 and a skip raised actionSerial_ to
// 8, the wake-up does nothing; if they still match, the running step is the delay's own, so -1 is
// exact enough.
engine::Routine PlotManager::StringPlotDelay(uint64_t serial, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // A step that ended or was skipped meanwhile takes no report.
  if (serial == actionSerial_) FinishOneCondition(-1);
}

// Shared by the loop's normal end and by SkipStep, so both tell the task model, release the castle
// and unlock the same things.
void PlotManager::DealPlotFinish() {
  engine::Debug::Log("PlotManager: string plot " + std::to_string(currPlotID) + " ended");
  currStep = 0;
  isPlotFinish = true;
  // Cleared before the calls below, so a skip made from within them finds no plot and cannot
  // finish it a second time.
  stringPlot_ = false;
  if (TaskManager* tasks = TaskManager::Instance()) tasks->DealPlotFinish(currPlotID);
  PlotCameraManager* camera = PlotCameraManager::Instance();
  if (camera != nullptr) camera->UnlockCamera();
  if (RoleManager* roles = RoleManager::Instance()) roles->RoleReleasePlotControl();
  if (camera != nullptr) camera->UnlockToRole();
  if (PlotBlankScreenManager* blank = PlotBlankScreenManager::Instance()) blank->StopStep();
  UnlockStoryItems();
  UnlockStoryRoles();
  EndOfStoryChecks();
}

// Reads the step's text again to find which managers to stop, with the same split and the same end
// at an empty action as DealPlot.
void PlotManager::StopStringStep() {
  // Pending delays of the step report nothing.
  ++actionSerial_;
  stepFinishCondition.clear();
  // Between plots currStep is 0 and there is no step text to read.
  if (currStep < 1 || currStep > static_cast<int32_t>(allStep.size())) return;
  for (const std::string& action : ChapterFormat::Split(allStep[static_cast<std::size_t>(currStep) - 1], ',')) {
    if (action.empty()) break;
    switch (action[0]) {
      case 'C':
        if (PlotCameraManager* m = PlotCameraManager::Instance()) m->StopStep();
        break;
      // An "L" action started both a camera row and a move, so it falls through to stop the move
      // as well.
      case 'L':
        if (PlotCameraManager* m = PlotCameraManager::Instance()) m->StopStep();
        [[fallthrough]];
      case 'R':
        if (PlotRoleMoveManager* m = PlotRoleMoveManager::Instance()) m->StopStep();
        break;
      case 'T':
        if (PlotDialogManager* m = PlotDialogManager::Instance()) m->StopStep();
        break;
      case 'A':
        if (PlotRoleAniManager* m = PlotRoleAniManager::Instance()) m->StopStep();
        break;
      case 'S':
        if (PlotBlankScreenManager* m = PlotBlankScreenManager::Instance()) m->StopStep();
        break;
      case 'M':
        if (PlotMusicManager* m = PlotMusicManager::Instance()) m->StopStep();
        break;
      case 'I':
        if (PlotItemAniManager* m = PlotItemAniManager::Instance()) m->StopStep();
        break;
      default:
        break;
    }
  }
}

// The loop keeps running and moves on when it next sees the flag. The work is stopped first, so
// nothing of the old step runs into the new one.
void PlotManager::SkipOneStep() {
  if (!stringPlot_) return;
  StopStringStep();
  isStepFinished = true;
}

void PlotManager::SkipStep() {
  if (!stringPlot_) return;
  StopStringStep();
  // The loop must be gone before the finish, or it could start another step or call DealPlotFinish
  // again.
  StopCoroutine(stringLoop_);
  DealPlotFinish();
}

// Runs inside the loop's own call to DealPlot, so it does not stop the coroutine; the cleared
// stringPlot_ makes the loop return. DealPlotFinish is bypassed, which keeps the task model and
// the unlocks untouched.
void PlotManager::AbandonStringPlot(const std::string& why) {
  DebugUtils::LogError(DebugType::Plot, "PlotManager: " + why + "; the plot ends with nothing recorded");
  StopStringStep();
  stringPlot_ = false;
  ReleaseCastle();
}

}  // namespace game
