/*
 * Edits the actions of one task in place through a pointer to it and a current index, and mirrors
 * them in two text lists: one numbered line per action and a preview of the current one. Moving,
 * inserting and deleting first change the index, then select its line, load the action into
 * CDActionConfig and rebuild the preview. The index is -1 when nothing is current, and the section
 * panels reach the current action through Edited and report changes through Changed. The number of
 * lines has to match the number of actions, because the Next button takes its limit from the
 * lines.
 */
#include "tools/chapter/CDActionManager.h"

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "chapter/ChapterFormat.h"
#include "chapter/ChapterWriter.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Debug.h"
#include "story/PlotManager.h"
#include "tools/chapter/CDActionConfig.h"
#include "tools/chapter/CinemaDirector.h"

namespace game {

namespace {

std::string Flag(bool value) { return std::string(ChapterFormat::BoolText(value)); }
std::string Number(float value) { return ChapterFormat::NumberText(value); }

}  // namespace

void CDActionManager::Awake() { ClaimInstance(); }

void CDActionManager::OnDestroy() { ReleaseInstance(); }

// The pointer leads into the task's own action list, so fetch it again after an insert or delete
// instead of keeping it. A null task, index -1 and an index past the end all give null.
CDAction* CDActionManager::GetCurrentAction() {
  if (task_ == nullptr || currentActionIdx < 0 ||
      currentActionIdx >= static_cast<int>(task_->actions.size())) {
    return nullptr;
  }
  return &task_->actions[static_cast<std::size_t>(currentActionIdx)];
}

CDAction* CDActionManager::Edited() {
  CDActionManager* actions = Instance();
  return actions != nullptr ? actions->GetCurrentAction() : nullptr;
}

void CDActionManager::Changed() {
  if (CDActionManager* actions = Instance()) actions->UpdateActionInfo();
}

void CDActionManager::Load(Task* task) {
  // Only the pointer is kept, so the task must outlive its stay here, and edits reach the caller's
  // task directly.
  task_ = task;
  ClearText();
  if (task == nullptr || task->actions.empty()) {
    currentActionIdx = -1;
    if (CDActionConfig* config = CDActionConfig::Instance()) config->UnselectAllToggle();
  } else {
    for (std::size_t k = 0; k < task->actions.size(); ++k) _actionTextList.Add(ActionLine(static_cast<int>(k)));
    currentActionIdx = 0;
    _actionTextList.Select(0);
    // The index must be set by now, since LoadConfigs finds its action through it.
    LoadConfigs();
  }
  UpdateActionInfo();
}

void CDActionManager::SaveAction(Task& task, pugi::xml_node elem) {
  ChapterWriter::SaveAction(task.actions, elem);
  UpdateActionInfo();
}

// task_ stays set; the index of -1 is what makes GetCurrentAction return null afterwards.
void CDActionManager::Reset() {
  ClearText();
  ClearPreviewText();
  currentActionIdx = -1;
}

void CDActionManager::LoadAction(CDAction&) { LoadConfigs(); }

void CDActionManager::LoadConfigs() {
  CDActionConfig* config = CDActionConfig::Instance();
  CDAction* action = GetCurrentAction();
  if (config != nullptr && action != nullptr) config->ShowAction(*action);
}

void CDActionManager::MoveTo(int index) {
  if (CDActionConfig* config = CDActionConfig::Instance()) {
    // The toggles still belong to the action being left, so they are saved before the index moves.
    // Done later, they would overwrite the flags of the action being entered.
    if (CDAction* action = GetCurrentAction()) config->CopyToggles(*action);
  }
  currentActionIdx = index;
  LoadConfigs();
  _actionTextList.Select(currentActionIdx);
  UpdateActionInfo();
  engine::Debug::Log("currentActionIdx " + std::to_string(currentActionIdx));
  engine::Debug::Log("_actionTextList.Count " + std::to_string(_actionTextList.size()));
}

void CDActionManager::PrevActionClicked() {
  if (currentActionIdx > 0) MoveTo(currentActionIdx - 1);
}

void CDActionManager::NextActionClicked() {
  if (currentActionIdx >= 0 && currentActionIdx + 1 < static_cast<int>(_actionTextList.size())) {
    MoveTo(currentActionIdx + 1);
  }
}

// Callers pass an index from 0 to the number of actions, the latter appending. The preview is left
// to them, so they call UpdateActionInfo afterwards.
void CDActionManager::InsertAction(int index) {
  if (task_ == nullptr) {
    DebugUtils::LogError(DebugType::Plot, "no task is shown to add an action to");
    return;
  }
  task_->actions.insert(task_->actions.begin() + index, CDAction::CreateAction());
  currentActionIdx = index;
  _actionTextList.Add(ActionLine(static_cast<int>(_actionTextList.size())));
  _actionTextList.Select(index);
  RefreshAction();
  LoadConfigs();
}

void CDActionManager::BtnAddPrevActionClicked() {
  // With no task, InsertAction is called just for its error message and returns before using the
  // index.
  if (task_ == nullptr) return InsertAction(0);
  // Inserting at the current index pushes the current action one place down and makes the new one
  // current. An index of -1 is raised to 0.
  InsertAction(task_->actions.empty() ? 0 : std::max(currentActionIdx, 0));
  UpdateActionInfo();
}

void CDActionManager::BtnAddNextActionClicked() {
  if (task_ == nullptr) return InsertAction(0);
  // With action 2 of 0 to 4 current, the new one goes in at 3. An index of -1 gives 0, the front.
  InsertAction(task_->actions.empty() ? 0 : currentActionIdx + 1);
  UpdateActionInfo();
}

void CDActionManager::BtnDelActionClicked() {
  if (task_ == nullptr || task_->actions.empty() || currentActionIdx < 0) return;
  _actionTextList.RemoveAt(static_cast<std::size_t>(currentActionIdx));
  task_->actions.erase(task_->actions.begin() + currentActionIdx);
  // Deleting steps back to the action before; at index 0 the index stays and now means the action
  // that followed. Deleting the last one left gives -1.
  if (currentActionIdx > 0) --currentActionIdx;
  if (task_->actions.empty()) currentActionIdx = -1;
  _actionTextList.Select(currentActionIdx);
  // The remaining lines keep their old labels until renumbered: removing the second of three
  // leaves "Action 1" and "Action 3", which become "Action 1" and "Action 2".
  RefreshAction();
  if (currentActionIdx >= 0) {
    LoadConfigs();
  } else if (CDActionConfig* config = CDActionConfig::Instance()) {
    config->UnselectAllToggle();
  }
  UpdateActionInfo();
}

void CDActionManager::BtnClearActionClicked() {
  ClearText();
  if (task_ != nullptr) task_->actions.clear();
  currentActionIdx = -1;
  UpdateActionInfo();
}

void CDActionManager::BtnRunActionClicked() {
  CDAction* action = GetCurrentAction();
  if (action == nullptr) return;
  // Flags are taken from the toggles first, so the action plays with the sections as they are
  // shown.
  if (CDActionConfig* config = CDActionConfig::Instance()) config->CopyToggles(*action);
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->HideUI();
  if (CinemaDirector* director = CinemaDirector::Instance()) director->gameObject().SetActive(false);
  if (PlotManager* plots = PlotManager::Instance()) {
    plots->DealSingleAction(*action);
  } else {
    DebugUtils::LogError(DebugType::Plot, "no story player in the scene to play the action");
  }
}

void CDActionManager::RecCamPos(engine::Vector3 pos, float size, float tm) {
  CDAction* action = GetCurrentAction();
  if (action == nullptr) return;
  action->camConfig.pos = pos;
  action->camConfig.size = size;
  action->camConfig.tm = tm;
}

// Labels come from the position alone, so rewriting each line is enough to close gaps after a
// delete.
void CDActionManager::RefreshAction() {
  for (std::size_t k = 0; k < _actionTextList.size(); ++k) _actionTextList.SetText(k, ActionLine(static_cast<int>(k)));
}

// The old preview is cleared before the check, so having no current action leaves it empty.
void CDActionManager::UpdateActionInfo() {
  ClearPreviewText();
  const CDAction* action = GetCurrentAction();
  if (action == nullptr) return;
  for (const std::string& line : Summary(*action)) _actionPreviewTextList.Add(line);
}

std::vector<std::string> CDActionManager::Summary(const CDAction& action) {
  std::vector<std::string> lines;
  const CDCameraConfig& cam = action.camConfig;
  if (cam.isSet) {
    // A following camera is described by its role alone; position, size and time are listed only
    // for a fixed one.
    if (cam.isFollow) {
      lines.push_back("Camera: Follow(" + std::string(RoleTypeName(cam.followRole)) + ")");
    } else {
      lines.push_back("Camera: Pos" + ChapterFormat::PositionText(cam.pos) + " Size(" +
                      Number(cam.size) + ") Time(" + Number(cam.tm) + ")");
    }
  }
  if (action.roleConfig.isSet) {
    for (const auto& [role, script] : action.roleConfig.roles) {
      engine::Debug::Log("role " + std::string(RoleTypeName(role)));
      // A role without animation entries gets no line, though it is still logged.
      if (script.anim.empty()) continue;
      std::string line = std::string(RoleTypeName(role)) + ":";
      for (const std::string& entry : script.anim) line += entry;
      lines.push_back(line);
    }
  }
  if (action.convConfig.isSet) {
    for (const std::string& entry : action.convConfig.convList) lines.push_back("Conversation: " + entry);
  }
  const CDBuildConfig& build = action.buildConfig;
  if (build.isSet) {
    lines.push_back("Build: Room(" + std::to_string(build.roomID) + ") Item(" + std::to_string(build.itemID) +
                    ")Stage(" + std::to_string(build.stageID) + ")DelayTime(" + Number(build.delayTime) + ")");
  }
  const CDOtherConfig& other = action.otherConfig;
  if (other.isSet) {
    std::string line;
    if (other.isChapterEnd) line += "IsChapterEnd = True;";
    if (other.isCatRename) line += "IsCatRename = True;";
    if (other.isCastleRename) line += "IsCastleRename = True;";
    if (other.isBlackScreen) line += "IsBlackScreen = True;";
    if (other.unlockRoomID != 0) line += "UnlockRoomID = " + std::to_string(other.unlockRoomID) + ";";
    // Pushed even when no option is on, so a set section can give an empty line. Room 0 counts as
    // no unlock.
    lines.push_back(line);
  }
  const CDAudioConfig& audio = action.audioConfig;
  if (audio.isSet) {
    std::string line;
    if (audio.isMusicSet) {
      line += "IsMusicSet = True;IsMusicLoop = " + Flag(audio.isMusicLoop) + ";IsMusicStop = " +
              Flag(audio.isMusicStop) + ";\nMusicName = " +
              ChapterFormat::ClipText(static_cast<int32_t>(audio.musicName)) + ";MusicLimitTime = " +
              Number(audio.musicMinTime) + "~" + Number(audio.musicMaxTime);
    }
    if (audio.isEffectSet) {
      line += "IsEffectSet = True;IsEffectLoop = " + Flag(audio.isEffectLoop) + ";IsEffectStop = " +
              Flag(audio.isEffectStop) + ";\nEffectName = " +
              ChapterFormat::ClipText(static_cast<int32_t>(audio.effectName)) + ";EffectLimitTime = " +
              Number(audio.effectMinTime) + "~" + Number(audio.effectMaxTime);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace game
