// Reading story scripts by the rules every story reader shares; nothing partial is returned.
#include "chapter/ChapterReader.h"

#include <optional>
#include <string>

#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/config/MathTool.h"
#include "engine/system/Resources.h"
#include "chapter/ChapterError.h"
#include "chapter/ChapterFormat.h"
#include "chapter/ScriptXml.h"

namespace game {
namespace {

using Dialect = ChapterReader::Dialect;
using X = ScriptXml;

int32_t ClipOf(pugi::xml_node elem, const X::AudioPartNames& names, std::string_view text) {
  const std::optional<int32_t> clip = ChapterFormat::ParseClip(text);
  if (!clip) X::Fail(elem, std::string(names.name) + " " + X::Quoted(text) + " is not a clip name");
  return *clip;
}

void ReadCamera(pugi::xml_node elem, CDCameraConfig& cam) {
  cam.camElem = elem;
  cam.pos = MathTool::GetVec3ByString(X::Required(elem, "Pos").value());
  cam.size = X::RequiredNumber(elem, "Size");
  cam.tm = X::RequiredNumber(elem, "Time");
  cam.isFollow = X::RequiredFlag(elem, "IsFollow");
  cam.followRole = X::RoleOf(elem, X::Required(elem, "FollowTarget").value(), "FollowTarget");
  cam.isSet = true;
}

void ReadBuild(pugi::xml_node elem, CDBuildConfig& build, Dialect dialect) {
  build.buildElem = elem;
  const std::vector<std::string> pieces = X::ReadBuildData(elem, build);
  if (pieces.size() >= 4 && dialect == Dialect::Chapter) {
    build.delayTime = X::NumberOf(elem, pieces[3], "the delay in Data");
  }
  build.isSet = true;
}

void ReadOther(pugi::xml_node elem, CDOtherConfig& other, Dialect dialect) {
  other.otherElem = elem;
  X::ReadOtherFlags(elem, other);
  if (dialect == Dialect::Chapter) {
    if (const std::optional<std::string_view> room = X::Given(elem, "UnlockRoomID")) {
      other.unlockRoomID = X::IntegerOf(elem, *room, "UnlockRoomID");
    }
  }
  other.isSet = true;
}

std::vector<CDAction> ReadActions(pugi::xml_node parent, Dialect dialect) {
  std::vector<CDAction> actions;
  for (pugi::xml_node child : X::ElementChildren(parent, "an action")) {
    actions.push_back(ChapterReader::ReadAction(child, dialect));
  }
  return actions;
}

}  // namespace

pugi::xml_node ChapterReader::ParseDocument(pugi::xml_document& document, std::string_view text,
                                            std::string_view rootName) {
  // Comments and instructions are kept so that one inside a task is reported, not skipped.
  constexpr unsigned kOptions =
      pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8);
  if (!parsed) {
    throw ChapterError("", std::string("not well-formed XML at byte ") +
                               std::to_string(parsed.offset) + ": " + parsed.description());
  }
  for (pugi::xml_node node : document.children()) {
    if (node.type() == pugi::node_doctype) {
      document.reset();
      throw ChapterError("", "a document type declaration is not allowed");
    }
  }
  const std::string name(rootName);
  pugi::xml_node root = document.child(name.c_str());
  if (!root) throw ChapterError("", "the root element " + X::Quoted(name) + " is missing");
  return root;
}

pugi::xml_node ChapterReader::LoadDocument(pugi::xml_document& document,
                                           std::string_view resourcePath,
                                           std::string_view rootName) {
  const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  if (!text) throw ChapterError("", "the script is missing");
  return ParseDocument(document, *text, rootName);
}

std::vector<Task> ChapterReader::ReadTaskList(pugi::xml_node root, Dialect dialect) {
  std::vector<Task> tasks;
  for (pugi::xml_node child : X::ElementChildren(root, "a task")) {
    tasks.push_back(ReadTask(child, dialect));
  }
  return tasks;
}

Task ChapterReader::ReadTask(pugi::xml_node taskElem, Dialect dialect) {
  Task task;
  task.taskElem = taskElem;
  std::vector<pugi::xml_node> subTasks;
  for (pugi::xml_node n = taskElem.first_child(); n;) {
    // Depth-first, document order, without climbing above the task element.
    if (n.type() == pugi::node_element && std::string_view(n.name()) == "SubTask") {
      subTasks.push_back(n);
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != taskElem && !n.next_sibling()) n = n.parent();
    if (!n || n == taskElem) break;
    n = n.next_sibling();
  }
  if (subTasks.empty()) {
    task.actions = ReadActions(taskElem, dialect);
    return task;
  }
  task.subTaskList.emplace();
  for (pugi::xml_node subElem : subTasks) {
    Task sub;
    sub.taskElem = subElem;
    sub.actions = ReadActions(subElem, dialect);
    task.subTaskList->push_back(std::move(sub));
  }
  return task;
}

CDAction ChapterReader::ReadAction(pugi::xml_node actionElem, Dialect dialect) {
  CDAction action = CDAction::CreateAction();
  action.actionElem = actionElem;
  const std::string_view time = X::Required(actionElem, "Time").value();
  if (dialect == Dialect::SpecialPlot) DebugUtils::Log(DebugType::Plot, "time" + std::string(time));
  action.tm = X::NumberOf(actionElem, time, "Time");

  action.camConfig = CDCameraConfig{};
  if (pugi::xml_node cam = X::FirstDescendant(actionElem, "Camera")) ReadCamera(cam, action.camConfig);
  action.roleConfig = CDRoleConfig{};
  if (pugi::xml_node role = X::FirstDescendant(actionElem, "Role")) X::ReadRoles(role, action.roleConfig);
  action.convConfig = CDConversationConfig{};
  if (pugi::xml_node conv = X::FirstDescendant(actionElem, "Conversation")) {
    X::ReadConversation(conv, action.convConfig);
  }
  action.buildConfig = CDBuildConfig{};
  if (pugi::xml_node build = X::FirstDescendant(actionElem, "Build")) {
    ReadBuild(build, action.buildConfig, dialect);
  }
  action.otherConfig = CDOtherConfig{};
  if (pugi::xml_node other = X::FirstDescendant(actionElem, "Other")) {
    ReadOther(other, action.otherConfig, dialect);
  }
  action.audioConfig = CDAudioConfig{};
  if (pugi::xml_node audio = X::FirstDescendant(actionElem, "Audio")) {
    X::ReadAudioSection(audio, action.audioConfig, ClipOf);
  }
  return action;
}

std::string ChapterReader::PathOf(pugi::xml_node node) {
  std::string path;
  for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
    std::string part = n.name();
    // Siblings of one name are told apart by their place among them, from 1.
    int place = 0;
    int same = 0;
    for (pugi::xml_node s = n.parent().child(n.name()); s; s = s.next_sibling(n.name())) {
      ++same;
      if (s == n) place = same;
    }
    if (same > 1) part += "[" + std::to_string(place) + "]";
    path = path.empty() ? part : part + "/" + path;
  }
  return path;
}

}  // namespace game
