// The story player: the step loop, the report counting, skip, cancel and the end of a story.
#include "story/PlotManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "castle/scene/CameraControl.h"
#include "castle/scene/CastleManager.h"
#include "castle/items/Item.h"
#include "castle/items/ItemAnim.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/log/DebugUtils.h"
#include "core/config/GeneralConfig.h"
#include "core/config/JsonAsset.h"
#include "core/app/SceneTransManager.h"
#include "core/config/TestConfig.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "levelui/TutorialManager.h"
#include "chapter/ChapterFormat.h"
#include "progression/StageManage.h"
#include "progression/TaskManager.h"
#include "roles/IdleManager.h"
#include "roles/RoleManager.h"
#include "story/PlotBlankScreenManager.h"
#include "story/PlotCameraManager.h"
#include "story/PlotDialogManager.h"
#include "story/PlotFinishStageManager.h"
#include "story/PlotItemAniManager.h"
#include "story/PlotMusicManager.h"
#include "story/PlotRenameManager.h"
#include "story/PlotRoleAniManager.h"
#include "story/PlotRoomUnlockManager.h"
#include "story/PlotStepManager.h"

namespace game {
namespace {

// A walk, run or teleport: a '(' after the entry's first character.
bool HasMoveEntry(const CDRoleConfig& roles) {
  for (const auto& [type, anim] : roles.roles) {
    for (const std::string& entry : anim.anim) {
      // The search starts at the second character, so "x(1,2)" counts as a move while "(1,2)" does
      // not.
      if (entry.size() > 1 && entry.find('(', 1) != std::string::npos) return true;
    }
  }
  return false;
}

void ShowAllBtn() {
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ShowAllBtn();
}

}  // namespace

// Both flags must be on. While they are, Start and DelayStartPlot begin no story, and the end of a
// story records no items or rooms.
bool PlotManager::CinemaMode() { return TestConfig::active && TestConfig::cinemaMode; }

void PlotManager::Awake() {
  ClaimInstance();
  if (engine::Resources::Exists(PlotConfigPath)) {
    if (auto rows = JsonAsset::LoadRecords<PlotConfigData>(PlotConfigPath)) {
      plotConfig = std::move(*rows);
      for (PlotConfigData& row : plotConfig) std::erase(row.Step, '\n');
    }
  }
  isPlotFinish = true;

  // The providers look the instance up at each call instead of capturing this, so they do not hold
  // on to a manager that has gone.
  StoryState::SetProvider([]() -> StoryState* { return PlotManager::Instance(); });
  StoryRequests::SetProvider([]() -> StoryRequests* { return PlotManager::Instance(); });
  CastleStory::SetProvider([]() -> CastleStory* { return PlotManager::Instance(); });
}

void PlotManager::OnDestroy() {
  // Only the registered instance may clear providers; another copy being destroyed must not unhook
  // the one in use.
  if (!IsInstance()) return;
  StoryState::SetProvider({});
  StoryRequests::SetProvider({});
}

void PlotManager::Start() {
  isStepFinished = true;
  isPlotFinish = true;
  delayTimeFinish = true;
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  if (record.firstEnterGame) {
    record.FirstDownloadVersion = engine::Application::version();
    record.firstEnterGame = false;
    records.Save(true);
  }
  // Progress reaches 2 in DealSpecialPlot, at the end of the first story. If the player leaves
  // before that, the story starts over the next time the scene starts.
  if (CinemaMode() || record.tutorialProgress >= 2) return;
  StartCoroutine(FirstStart());
}

engine::Routine PlotManager::FirstStart() {
  co_await engine::NextFrame{};
  // StartNewPlot stops every coroutine of this manager, this one included, so the call has to stay
  // the last statement.
  StartNewPlotWithTaskId(0, -1);
}

void PlotManager::StopIdleAndTakeRoles(bool takeRoles) {
  if (IdleManager* idle = IdleManager::Instance()) idle->StopAllIdle();
  if (!takeRoles) return;
  if (RoleManager* roles = RoleManager::Instance()) roles->RoleUnderPlotControl();
}

void PlotManager::DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn) {
  // While authoring, the tool plays the stories: the task model's own ones (the first-start
  // story among them) do not start.
  if (CinemaMode()) {
    engine::Debug::Log("PlotManager: authoring, the story of task " + std::to_string(taskID) + " is not started");
    return;
  }
  // Set before the delay, so the story already counts as playing while DelayStart waits. The two
  // ids are stored now as well, because StartNewPlot and the end of the story read them from the
  // members.
  isPlotFinish = false;
  hideAllBtn = isHideBtn;
  currTaskID = taskID;
  currTaskStepID = taskStep;
  StartCoroutine(DelayStart(taskID, taskStep, delayTime));
}

// Idle actions stop at once, but the characters are taken over only after the delay. Idle is
// stopped a second time because it may have begun again during the wait.
engine::Routine PlotManager::DelayStart(int32_t taskID, int32_t taskStep, float delayTime) {
  StopIdleAndTakeRoles(false);
  co_await engine::WaitForSeconds{delayTime};
  StopIdleAndTakeRoles(true);
  StageManage* stages = StageManage::Instance();
  StartNewPlot(stages != nullptr ? stages->GetActionWithTaskId(taskID, taskStep) : nullptr);
}

// The direct way in: no delay, no authoring check, and hideAllBtn keeps the value it had.
void PlotManager::StartNewPlotWithTaskId(int32_t taskID, int32_t taskStep) {
  StopIdleAndTakeRoles(true);
  currTaskID = taskID;
  currTaskStepID = taskStep;
  StageManage* stages = StageManage::Instance();
  StartNewPlot(stages != nullptr ? stages->GetActionWithTaskId(taskID, taskStep) : nullptr);
}

// Stopping the coroutines first leaves a single step loop running. Two loops would both set
// currStep and start actions over each other.
void PlotManager::StartNewPlot(Task* currTask) {
  StopAllCoroutines();
  if (currTask == nullptr) {
    // No such story in the chapter: nothing to play, so the castle is given back at once.
    DebugUtils::LogError(DebugType::Plot, "PlotManager: no story for task " + std::to_string(currTaskID) +
                                              " step " + std::to_string(currTaskStepID) + "; nothing played");
    currTaskPlot = nullptr;
    ReleaseCastle();
    return;
  }
  stringPlot_ = false;
  currTaskPlot = currTask;
  // The unlocks are gathered before the first step because SkipNewStep cuts actions out of the
  // list and DealNewPlotFinish lets go of the task. An item built in step 5 is therefore still
  // unlocked when the player skips past it from step 2.
  unlockItemID.clear();
  unlockRoomID.clear();
  for (const CDAction& action : currTask->actions) {
    if (action.buildConfig.isSet) {
      unlockItemID.push_back({action.buildConfig.roomID, action.buildConfig.itemID});
    }
    if (action.otherConfig.isSet && action.otherConfig.unlockRoomID != 0) {
      unlockRoomID.push_back(action.otherConfig.unlockRoomID);
    }
  }
  if (PlotCameraManager* camera = PlotCameraManager::Instance()) camera->LockCamera();
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) {
    TaskManager* tasks = TaskManager::Instance();
    // Stories of automatic tasks leave the buttons visible unless the caller of DelayStartPlot
    // asked for them to be hidden.
    if (tasks == nullptr || !tasks->JudgeAutoPlotInclude(currTaskID)) display->HideAllBtn();
    if (hideAllBtn) display->HideAllBtn();
  }
  engine::Debug::Log("PlotManager: story of task " + std::to_string(currTaskID) + " step " +
                     std::to_string(currTaskStepID) + " starts");
  StartCoroutine(StepRoutine());
}

// Returns a reference to the real task, not a copy, so when SkipNewStep trims the actions the step
// loop sees the shorter list. With no task set, the single action of DealSingleAction is the
// story.
Task& PlotManager::PlayingTask() { return currTaskPlot != nullptr ? *currTaskPlot : singleTask_; }

engine::Routine PlotManager::StepRoutine() {
  isPlotFinish = false;
  // A step time stopped with an earlier routine no longer runs.
  delayTimeFinish = true;
  // The end test sits inside the loop so that a story without actions goes straight to
  // DealNewPlotFinish.
  for (std::size_t i = 0;; ++i) {
    if (i >= PlayingTask().actions.size()) {
      DealNewPlotFinish();
      co_return;
    }
    // Steps count from 1 and actions from 0. Used as an index, currStep therefore names the action
    // after the current one, which SkipNewStep and JudgeNextStepHaveDialog rely on.
    currStep = static_cast<int32_t>(i) + 1;
    StartNewAction(PlayingTask().actions[i]);
    // Each step takes at least one frame, even one that finished while starting. Leaving needs
    // both flags: the step is finished and no step time is still running.
    do {
      co_await engine::NextFrame{};
    } while (!(isStepFinished && delayTimeFinish));
    // A follow begun in one step must not carry over into the next.
    if (CameraControl* camera = CameraControl::Instance()) camera->UnlockToRole();
  }
}

// A build section shuts out the camera, role, conversation and other sections of the same action;
// sound can go with anything. Each condition is added before its part starts, so that a part
// reporting at once finds its condition waiting.
void PlotManager::StartNewAction(const CDAction& action) {
  currPlotAction = action;
  // The new serial makes any StepTime still waiting from an earlier action out of date.
  const uint64_t serial = ++actionSerial_;
  isStepFinished = false;
  stepFinishCondition.clear();
  if (action.buildConfig.isSet) {
    stepFinishCondition.push_back(false);
    if (PlotItemAniManager* items = PlotItemAniManager::Instance()) {
      items->StartItemAnimAction(action.buildConfig, currStep);
    }
  } else {
    if (action.camConfig.isSet) {
      stepFinishCondition.push_back(false);
      if (PlotCameraManager* camera = PlotCameraManager::Instance()) {
        camera->isStepFinished = false;
        camera->plotStep = currStep;
        camera->RunCameraAction(action.camConfig);
      }
    }
    if (action.roleConfig.isSet) {
      stepFinishCondition.push_back(false);
      if (PlotRoleAniManager* roles = PlotRoleAniManager::Instance()) {
        roles->StartRoleAction(action.roleConfig, currStep);
      }
    }
    if (action.convConfig.isSet) {
      stepFinishCondition.push_back(false);
      if (PlotDialogManager* dialog = PlotDialogManager::Instance()) {
        dialog->StartConversationAction(action.convConfig, currStep);
      }
    }
    if (action.otherConfig.isSet) DealOtherConfig(action.otherConfig);
  }
  if (action.audioConfig.isSet) DealAudioConfig(action.audioConfig);
  const bool anySet = action.camConfig.isSet || action.roleConfig.isSet || action.convConfig.isSet ||
                      action.buildConfig.isSet || action.audioConfig.isSet || action.otherConfig.isSet;
  // With no section set, nothing would ever report, so the step is finished here and the loop
  // moves on after a frame.
  if (!anySet) {
    isStepFinished = true;
    return;
  }
  // Conversations and builds last as long as the player or the effect needs, so action.tm is
  // ignored for them and -1 tells StepTime to leave at once.
  const bool untimed = action.convConfig.isSet || action.buildConfig.isSet;
  StartCoroutine(StepTime(serial, untimed ? -1.0f : action.tm));
}

// The first flag that is set wins and adds one condition. With isBlackScreen and unlockRoomID 3
// together, only the black screen plays, yet room 3 is still recorded at the end because
// StartNewPlot has already collected it.
void PlotManager::DealOtherConfig(const CDOtherConfig& other) {
  if (other.isBlackScreen) {
    stepFinishCondition.push_back(false);
    if (PlotBlankScreenManager* blank = PlotBlankScreenManager::Instance()) {
      blank->isStepFinished = false;
      blank->plotStep = currStep;
      blank->DealBlankScreen();
    }
  } else if (other.isCastleRename) {
    stepFinishCondition.push_back(false);
    if (PlotRenameManager* rename = PlotRenameManager::Instance()) rename->StartRename(0, currStep);
  } else if (other.isChapterEnd) {
    stepFinishCondition.push_back(false);
    if (PlotFinishStageManager* stage = PlotFinishStageManager::Instance()) stage->StartFinishStage(currStep);
  } else if (other.isCatRename) {
    stepFinishCondition.push_back(false);
    if (PlotRenameManager* rename = PlotRenameManager::Instance()) rename->StartRename(1, currStep);
  } else if (other.unlockRoomID != 0) {
    stepFinishCondition.push_back(false);
    if (PlotRoomUnlockManager* rooms = PlotRoomUnlockManager::Instance()) {
      rooms->StartUnlock(other.unlockRoomID, currStep);
    }
  }
}

void PlotManager::DealAudioConfig(const CDAudioConfig& audio) {
  PlotMusicManager* music = PlotMusicManager::Instance();
  // One part only, music first.
  if (audio.isMusicSet) {
    stepFinishCondition.push_back(false);
    MusicConfigData data;
    // The cast assigns just the SoundPlayback base of data, leaving the derived part, with its
    // name field, to be filled on the next line.
    static_cast<SoundPlayback&>(data) =
        SoundPlayback::FromScript(audio.isMusicLoop, audio.isMusicStop, audio.musicMinTime, audio.musicMaxTime);
    data.MusicName = ChapterFormat::ClipText(static_cast<int32_t>(audio.musicName));
    if (music != nullptr) music->StartMusic(data, currStep);
  } else if (audio.isEffectSet) {
    stepFinishCondition.push_back(false);
    EffectConfigData data;
    static_cast<SoundPlayback&>(data) =
        SoundPlayback::FromScript(audio.isEffectLoop, audio.isEffectStop, audio.effectMinTime, audio.effectMaxTime);
    data.EffectName = ChapterFormat::ClipText(static_cast<int32_t>(audio.effectName));
    if (music != nullptr) music->StartEffect(data, currStep);
  }
}

// A time of 2 works in both directions: once the timer is running it holds the step for two
// seconds even if every part has reported, and then ends it even if some have not. Values of -1
// and below mean no time at all.
engine::Routine PlotManager::StepTime(uint64_t serial, float tm) {
  co_await engine::NextFrame{};
  if (tm <= -1.0f) co_return;
  delayTimeFinish = false;
  co_await engine::WaitForSeconds{tm};
  // Once a newer action has started, this timer belongs to a past step and must not finish the
  // current one.
  if (serial != actionSerial_) co_return;
  delayTimeFinish = true;
  isStepFinished = true;
}

// Reports carry the step they were started for, so while step 3 plays a late report from step 2 is
// dropped. A value of -1 is accepted for whichever step is playing. The report does not say which
// part ended; it is simply applied to the step's list of conditions.
void PlotManager::FinishOneCondition(int32_t plotStep) {
  if (plotStep != -1 && plotStep != currStep) return;
  if (isStepFinished) return;
  isStepFinished = PlotStepManager::FinishFirstCondition(stepFinishCondition);
}

// Starts the current action's role section once more under a condition of its own, so the step
// then waits for one more report.
void PlotManager::PlotInsertRoleAction() {
  if (!currPlotAction || !currPlotAction->roleConfig.isSet) return;
  stepFinishCondition.push_back(false);
  if (PlotRoleAniManager* roles = PlotRoleAniManager::Instance()) {
    roles->StartRoleAction(currPlotAction->roleConfig, currStep);
  }
}

bool PlotManager::JudgeNextStepHaveDialog() const {
  const Task* task = currTaskPlot != nullptr ? currTaskPlot : &singleTask_;
  // On the last step currStep equals the number of actions, so there is no next one and the answer
  // is false.
  if (currStep < 0 || static_cast<std::size_t>(currStep) >= task->actions.size()) return false;
  return task->actions[static_cast<std::size_t>(currStep)].convConfig.isSet;
}

// Shared by a story played to its end, a skipped one and a single action, so all three give the
// same unlocks and task progress. CancelAllStep does not come through here.
void PlotManager::DealNewPlotFinish() {
  engine::Debug::Log("PlotManager: story of task " + std::to_string(currTaskID) + " ended");
  currStep = 0;
  isPlotFinish = true;
  // The chapter may be reloaded by the task model below; the story is over either way.
  currTaskPlot = nullptr;
  singleTask_.actions.clear();
  UserDataManager& records = UserDataManager::Instance();
  TaskManager* tasks = TaskManager::Instance();
  // The scrolls for the task in hand are taken when its story ends, so a cancelled story costs
  // nothing here.
  if (tasks != nullptr && tasks->currDoTask) {
    records.DecreaseScrollNum(tasks->currDoTask->CostScrollNum);
  }
  if (tasks != nullptr) {
    if (tasks->JudgeAutoPlotInclude(currTaskID)) {
      tasks->DealAutoTaskFinish(currTaskID);
    } else {
      tasks->DealNewPlotFinish(currTaskID, currTaskStepID);
    }
  }
  if (PlotCameraManager* camera = PlotCameraManager::Instance()) camera->UnlockCamera();
  if (RoleManager* roles = RoleManager::Instance()) {
    roles->RoleReleasePlotControl();
    roles->UpdateRoleDisplay();
  }
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->gameObject().SetActive(true);
  if (CameraControl* camera = CameraControl::Instance()) camera->UnlockToRole();

  UnlockStoryItems();
  UnlockStoryRoles();
  if (!CinemaMode()) {
    for (int32_t room : unlockRoomID) records.AddUnlockRoomInfo(room);
    // UnlockStoryRoles makes no Save call of its own, so this one has to come after it as well as
    // after the rooms.
    records.Save(true);
  }
  EndOfStoryChecks();
}

// While authoring, the buttons simply come back; the tutorial progress and scene change of
// DealSpecialPlot are left out.
void PlotManager::EndOfStoryChecks() {
  if (CinemaMode()) {
    ShowAllBtn();
    return;
  }
  DealSpecialPlot();
}

// An item the castle does not have is passed over and the others are still recorded.
void PlotManager::UnlockStoryItems() {
  if (CinemaMode()) return;
  UserDataManager& records = UserDataManager::Instance();
  CastleManager* castle = CastleManager::Instance();
  for (const ItemIndex& index : unlockItemID) {
    ItemAnim* item = castle != nullptr ? castle->GetItem(index.roomIndex, index.itemIndex) : nullptr;
    if (item == nullptr) continue;
    // An item without a chosen look (-1) gets look 0, so the record receives a usable value. A
    // look the player has already picked is kept.
    if (item->selectImage == -1) item->selectImage = 0;
    records.AddUnlockItemInfo(item->roomID, item->itemID, item->selectImage);
    // The table's side of the item shows the recorded look too (its always-shown effect).
    if (Item* row = item->GetComponent<Item>(); row != nullptr && row->selectImage == -1) {
      row->selectImage = item->selectImage;
      row->UnlockitemDeal();
    }
  }
  records.Save(true);
}

void PlotManager::UnlockStoryRoles() {
  RoleManager* roles = RoleManager::Instance();
  if (roles == nullptr) return;
  UserDataManager& records = UserDataManager::Instance();
  const std::vector<int32_t>& unlocked = records.userData().UnlockRoleIDList;
  for (int32_t id : roles->GetUnlockRoleInfo(currTaskID)) {
    // Entries of -1 and roles already in the record are passed over, so playing the same story
    // again adds no duplicates.
    if (id == -1 || std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) continue;
    records.AddUnlockedRole(id);
  }
}

// Undoes the preparations for a story that could not start: the flags set by DelayStartPlot, the
// camera lock and the hold on the characters. It grants no unlocks or task progress, as nothing
// was played.
void PlotManager::ReleaseCastle() {
  currStep = 0;
  isStepFinished = true;
  delayTimeFinish = true;
  isPlotFinish = true;
  if (PlotCameraManager* camera = PlotCameraManager::Instance()) camera->UnlockCamera();
  if (RoleManager* roles = RoleManager::Instance()) roles->RoleReleasePlotControl();
  ShowAllBtn();
}

// Three stories of stage 1 lead on into the tutorial, and each of those branches returns before
// the common ending. Task 1 in stage 2, for example, matches none of them and reaches the last
// line, which shows the buttons unless an automatic task is set.
void PlotManager::DealSpecialPlot() {
  UserDataManager& records = UserDataManager::Instance();
  const int32_t stage = records.userData().stage;
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  if (currTaskID == 0 && stage == 1) {
    records.SetTutorialProgress(2);
    records.Save(true);
    if (SceneTransManager* scenes = SceneTransManager::Instance()) {
      scenes->ChangeSceneWithEffect([] {
        // Looked up again inside the callback, which captures nothing and so does not depend on
        // pointers from the time of the call.
        if (SceneTransManager* trans = SceneTransManager::Instance()) trans->TransToSwitch(SceneType::GameScene);
        ShowAllBtn();
      });
    }
    return;
  }
  if (currTaskID == 1 && stage == 1) {
    records.SetTutorialProgress(6);
    records.Save(true);
    if (display != nullptr) display->ShowUpButton();
    // As the display's task button opens it: the task and play buttons slide out.
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->ShowDialog(DialogType::TaskAndRoleDlg, std::string("HideDown"), DialogType::None);
    }
    return;
  }
  if (currTaskID == GeneralConfig::ChangeItemTutorialStartPlot && stage == 1) {
    records.SetTutorialProgress(7);
    records.Save(true);
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ShowTutorial();
    return;
  }
  TaskManager* tasks = TaskManager::Instance();
  if (tasks == nullptr || tasks->currAutoTaskID == -1) ShowAllBtn();
}

// Silences the current step's parts without reports. It finds the action through currStep, so
// callers must run it before they reset currStep or trim the list.
void PlotManager::DealUnFinishstep() {
  delayTimeFinish = true;
  if (currStep <= 0) return;
  stepFinishCondition.clear();
  const std::vector<CDAction>& actions = PlayingTask().actions;
  // Step 3 is actions[2], so currStep may equal the size but not exceed it.
  if (static_cast<std::size_t>(currStep) > actions.size()) return;
  const CDAction& action = actions[static_cast<std::size_t>(currStep) - 1];
  if (action.camConfig.isSet) {
    if (PlotCameraManager* camera = PlotCameraManager::Instance()) camera->StopStep();
  }
  if (action.roleConfig.isSet) {
    if (PlotRoleAniManager* roles = PlotRoleAniManager::Instance()) roles->StopStep();
  }
  if (action.convConfig.isSet) {
    if (PlotDialogManager* dialog = PlotDialogManager::Instance()) dialog->StopStep();
  }
  if (action.buildConfig.isSet) {
    if (PlotItemAniManager* items = PlotItemAniManager::Instance()) items->StopStep();
  }
}

void PlotManager::RestoreAllManager() {
  if (PlotItemAniManager* m = PlotItemAniManager::Instance()) m->RestortPlotStep();
  if (PlotCameraManager* m = PlotCameraManager::Instance()) m->RestortPlotStep();
  if (PlotRoleAniManager* m = PlotRoleAniManager::Instance()) m->RestortPlotStep();
  if (PlotDialogManager* m = PlotDialogManager::Instance()) m->RestortPlotStep();
  if (PlotBlankScreenManager* m = PlotBlankScreenManager::Instance()) m->RestortPlotStep();
  if (PlotRenameManager* m = PlotRenameManager::Instance()) m->RestortPlotStep();
  if (PlotFinishStageManager* m = PlotFinishStageManager::Instance()) m->RestortPlotStep();
  if (PlotMusicManager* m = PlotMusicManager::Instance()) m->RestortPlotStep();
}

void PlotManager::FinishRenameStep() {
  if (PlotRenameManager* rename = PlotRenameManager::Instance()) rename->FinishStep();
}

// Jumps over plain talk to the next step that has something to show. During step 2 of talk, talk,
// talk, walk with talk, camera, the search starts at index 2 and stops at index 3. The list is cut
// to the last two actions and the loop restarts with the walk as step 1.
void PlotManager::SkipNewStep() {
  // Only a playing story can be skipped; a late press after its end changes nothing.
  if (isPlotFinish || (currTaskPlot == nullptr && singleTask_.actions.empty())) return;
  std::vector<CDAction>& actions = PlayingTask().actions;
  int32_t target = -1;
  for (std::size_t j = static_cast<std::size_t>(std::max(currStep, 0)); j < actions.size(); ++j) {
    const CDAction& action = actions[j];
    // A conversation during which a character moves is not skipped: the move changes where the
    // character stands for the steps that follow.
    if (!action.convConfig.isSet || (action.roleConfig.isSet && HasMoveEntry(action.roleConfig))) {
      target = static_cast<int32_t>(j);
      break;
    }
  }
  // Nothing but talk is left, so the story ends now through the normal ending and the player loses
  // no unlocks by skipping.
  if (target == -1) {
    StopAllCoroutines();
    DealUnFinishstep();
    DealNewPlotFinish();
    currStep = 0;
    return;
  }
  DealUnFinishstep();
  if (target > 0) {
    // The tail goes into a vector of its own first, because a vector must not be assigned from a
    // range of its own elements. Since actions refers to the playing task's list, the cut applies
    // to that task.
    std::vector<CDAction> rest(actions.begin() + target, actions.end());
    actions = std::move(rest);
  }
  currStep = 0;
  StopAllCoroutines();
  RestoreAllManager();
  if (RoleManager* roles = RoleManager::Instance()) roles->RoleUnderPlotControl();
  StartCoroutine(StepRoutine());
}

void PlotManager::ItemAniFinishStep() {
  if (PlotItemAniManager* items = PlotItemAniManager::Instance()) items->FinishStep();
}

void PlotManager::RoomUnlockFinishStep() {
  if (PlotRoomUnlockManager* rooms = PlotRoomUnlockManager::Instance()) rooms->FinishStep();
}

std::string PlotManager::GetItemNameWithID(int roomIndex, int itemIndex) {
  const PlotItemAniManager* items = PlotItemAniManager::Instance();
  return items != nullptr ? items->GetItemNameWithID(roomIndex, itemIndex) : std::string();
}

// Breaks the story off without its ending: nothing is unlocked, charged or saved. The current step
// is stopped before currStep is cleared, since DealUnFinishstep does nothing at step 0.
void PlotManager::CancelAllStep() {
  if (PlotCameraManager* camera = PlotCameraManager::Instance()) {
    camera->UnlockToRole();
    camera->UnlockCamera();
  }
  DealUnFinishstep();
  StopAllCoroutines();
  currStep = 0;
  isStepFinished = true;
  isPlotFinish = true;
}

void PlotManager::DealSingleAction(const CDAction& currAction) {
  singleTask_.actions = {currAction};
  // Clearing the task makes PlayingTask return singleTask_, so stopping, skipping and the look
  // ahead work on this one action.
  currTaskPlot = nullptr;
  StartCoroutine(SingleAction());
}

engine::Routine PlotManager::SingleAction() {
  isPlotFinish = false;
  // The action is started as step 1, and FinishOneCondition accepts its reports only while
  // currStep has that value.
  currStep = 1;
  StartNewAction(singleTask_.actions.front());
  while (!isStepFinished) co_await engine::NextFrame{};
  DealNewPlotFinish();
}

// For a Step of "I5,x;I7" the result is the item of key "7": every entry beginning with 'I'
// replaces the one before. If the last such key has no row the result is empty, even when an
// earlier one had an item. Among rows with the same ID, the last is used.
std::optional<ItemIndex> PlotManager::GetPlotUnlockItemInfo(int32_t plotID) const {
  const PlotConfigData* row = nullptr;
  for (const PlotConfigData& candidate : plotConfig) {
    if (candidate.ID == plotID) row = &candidate;
  }
  if (row == nullptr) return std::nullopt;
  const PlotItemAniManager* items = PlotItemAniManager::Instance();
  std::optional<ItemIndex> found;
  for (const std::string& step : ChapterFormat::Split(row->Step, ';')) {
    if (step.empty()) continue;
    for (const std::string& entry : ChapterFormat::Split(step, ',')) {
      if (entry.empty() || entry[0] != 'I') continue;
      found = items != nullptr ? items->GetAnimItemInfo(std::string_view(entry).substr(1)) : std::nullopt;
    }
  }
  return found;
}

}  // namespace game
