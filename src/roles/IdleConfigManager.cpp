// Reading the idle-action script and choosing the idle actions a character may play.
#include "roles/IdleConfigManager.h"

#include <optional>
#include <string>

#include "core/config/MathTool.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Resources.h"
#include "chapter/ChapterError.h"
#include "chapter/ChapterReader.h"
#include "chapter/ScriptXml.h"
#include "roles/IDStepManager.h"
#include "roles/TaskWindow.h"

namespace game {
namespace {

using X = ScriptXml;

// A character by its name or its number.
RoleType OwnerOf(pugi::xml_node elem) {
  const std::string_view text = X::Required(elem, "RoleType").value();
  if (const std::optional<RoleType> named = RoleTypeFromName(text)) return *named;
  const std::optional<int32_t> number = MathTool::ParseInt(text);
  // None itself is accepted, so a script can hold an action owned by None. IdleManager checks the
  // range again before it uses the role as an index.
  if (number && *number >= 0 && *number <= static_cast<int32_t>(RoleType::None)) {
    return static_cast<RoleType>(*number);
  }
  // Fail has to leave by an exception, as no value is returned after it; ReadTaskList catches it
  // and ends the reading.
  X::Fail(elem, "RoleType " + X::Quoted(text) + " is not a character");
}

void ReadBuild(pugi::xml_node elem, IDBuildConfig& build) {
  build.buildElem = elem;
  X::ReadBuildData(elem, build);
  build.isSet = true;
}

void ReadOther(pugi::xml_node elem, IDOtherConfig& other) {
  other.otherElem = elem;
  X::ReadOtherFlags(elem, other);
  other.isSet = true;
}

IDInfo ReadInfo(pugi::xml_node elem) {
  IDInfo info;
  // A node handle into the parsed document, usable only while that document keeps its tree. The
  // task texts below are copies and do not depend on it.
  info.actionElem = elem;
  // A missing attribute reads as empty text here and does not throw, unlike RoleType, so the
  // window is left for TaskWindow::Parse to judge.
  info.startTask = elem.attribute("StartTask").value();
  info.endTask = elem.attribute("EndTask").value();
  info.roleType = OwnerOf(elem);
  for (pugi::xml_node step : X::ElementChildren(elem, "a step")) {
    info.actions.push_back(IdleConfigManager::GetActionDataByXML(step));
  }
  return info;
}

}  // namespace

IDAction IdleConfigManager::GetActionDataByXML(pugi::xml_node stepElem) {
  // Starting from the empty step means a section absent from the script stays not set, which the
  // writer and idle play both test. Time is required in each step, DelayTime only where a Delay
  // element exists.
  IDAction action = IDStepManager::CreateAction();
  action.actionElem = stepElem;
  action.tm = X::RequiredNumber(stepElem, "Time");
  // One node is taken for each section name, so a second Role element in the same step is not
  // read.
  if (pugi::xml_node role = X::FirstDescendant(stepElem, "Role")) X::ReadRoles(role, action.roleConfig);
  if (pugi::xml_node conv = X::FirstDescendant(stepElem, "Conversation")) X::ReadConversation(conv, action.convConfig);
  if (pugi::xml_node build = X::FirstDescendant(stepElem, "Build")) ReadBuild(build, action.buildConfig);
  if (pugi::xml_node other = X::FirstDescendant(stepElem, "Other")) ReadOther(other, action.otherConfig);
  if (pugi::xml_node audio = X::FirstDescendant(stepElem, "Audio")) {
    // Clip names are free text here.
    X::ReadAudioSection(audio, action.audioConfig,
                        [](pugi::xml_node, const X::AudioPartNames&, const std::string& name) { return name; });
  }
  if (pugi::xml_node delay = X::FirstDescendant(stepElem, "Delay")) {
    action.delayConfig.delayElem = delay;
    action.delayConfig.delayTime = X::RequiredNumber(delay, "DelayTime");
    action.delayConfig.isSet = true;
  }
  return action;
}

std::vector<IDInfo> IdleConfigManager::ReadTaskList(pugi::xml_node root, std::string_view source) {
  std::vector<IDInfo> tasks;
  // The try encloses the whole loop and an action is added only once it is complete. With a bad
  // step in the third action the list holds the first two, and a fourth is not reached.
  try {
    for (pugi::xml_node elem : X::ElementChildren(root, "an idle action")) {
      IDInfo info = ReadInfo(elem);
      if (!TaskWindow::Parse(info.startTask, info.endTask)) {
        // Left in the list for the authoring tool, never drawn.
        DebugUtils::LogError(DebugType::Plot, std::string(source) + ": " + ChapterReader::PathOf(elem) +
                                                  ": the task window " + X::Quoted(info.startTask) + " to " +
                                                  X::Quoted(info.endTask) + " is not two stage-task pairs; never played");
      }
      // Added even when its window is bad, so that list positions keep matching the script's
      // order, which PositionOf relies on.
      tasks.push_back(std::move(info));
    }
  } catch (const ChapterError& e) {
    DebugUtils::LogError(DebugType::Plot, std::string(source) + ": " + e.what() + "; the idle actions from there on are left out");
  }
  return tasks;
}

void IdleConfigManager::LoadIdleActionConfigInfo() {
  const std::optional<std::string> text = engine::Resources::LoadText(IdleActionConfigPath);
  if (!text) {
    // The records hold node handles into document_, so they are dropped before the tree is.
    taskList.clear();
    document_.reset();
    DebugUtils::LogError(DebugType::Plot, std::string(IdleActionConfigPath) + ": the script is missing; no idle actions");
    return;
  }
  LoadIdleActionConfigText(*text, IdleActionConfigPath);
}

void IdleConfigManager::LoadIdleActionConfigText(std::string_view text, std::string_view source) {
  // Parsing replaces the tree the old records point into, so they go first. Pointers handed out by
  // GetUnlockIdleAction end here as well.
  taskList.clear();
  try {
    const pugi::xml_node root = ChapterReader::ParseDocument(document_, text, RootName);
    // ReadTaskList handles faults inside the actions itself and returns what it has. The catch
    // below serves a text that cannot be parsed into a document, where nothing is kept.
    taskList = ReadTaskList(root, source);
  } catch (const ChapterError& e) {
    document_.reset();
    DebugUtils::LogError(DebugType::Plot, std::string(source) + ": " + e.what() + "; no idle actions");
  }
}

bool IdleConfigManager::JudgeRightTask(const IDInfo& action) const {
  // The window is parsed at each call, so a text changed in a record after loading counts the next
  // time it is asked.
  const std::optional<TaskWindow> window = TaskWindow::Parse(action.startTask, action.endTask);
  return window && window->ContainsLastFinished(TaskWindow::Between::Inside);
}

std::vector<const IDInfo*> IdleConfigManager::GetUnlockIdleAction(int roleType) const {
  std::vector<const IDInfo*> unlocked;
  for (const IDInfo& info : taskList) {
    // The addresses hold only while taskList is neither reloaded nor resized, so a caller that
    // plays an action later needs its own copy.
    if (static_cast<int>(info.roleType) == roleType && JudgeRightTask(info)) unlocked.push_back(&info);
  }
  return unlocked;
}

int IdleConfigManager::PositionOf(const IDInfo& action) const {
  // Compares addresses, not contents: a copy of a record gives 0, the number IdleManager uses for
  // a preview. The element at index 2 gives 3.
  if (taskList.empty() || &action < taskList.data() || &action >= taskList.data() + taskList.size()) return 0;
  return static_cast<int>(&action - taskList.data()) + 1;
}

}  // namespace game
