// Chapter XML out of the story model; sections that are not set are not written.
#include "chapter/ChapterWriter.h"

#include <sstream>

#include "chapter/ChapterFormat.h"
#include "chapter/ScriptXml.h"

namespace game {
namespace {

using X = ScriptXml;

void WriteCamera(pugi::xml_node actionElem, const CDCameraConfig& cam) {
  pugi::xml_node elem = actionElem.append_child("Camera");
  X::Set(elem, "Pos", ChapterFormat::PositionText(cam.pos));
  X::SetNumber(elem, "Size", cam.size);
  X::SetNumber(elem, "Time", cam.tm);
  X::SetFlag(elem, "IsFollow", cam.isFollow);
  X::Set(elem, "FollowTarget", RoleTypeName(cam.followRole));
}

void WriteBuild(pugi::xml_node actionElem, const CDBuildConfig& build) {
  pugi::xml_node elem = actionElem.append_child("Build");
  X::Set(elem, "Data",
         std::to_string(build.roomID) + ";" + std::to_string(build.itemID) + ";" +
             std::to_string(build.stageID) + ";" + ChapterFormat::NumberText(build.delayTime));
}

void WriteOther(pugi::xml_node actionElem, const CDOtherConfig& other) {
  pugi::xml_node elem = X::WriteOtherFlags(actionElem, other);
  if (other.unlockRoomID != 0) X::Set(elem, "UnlockRoomID", std::to_string(other.unlockRoomID));
}

}  // namespace

pugi::xml_node ChapterWriter::CreateChapter(pugi::xml_document& document, int chapter) {
  document.reset();
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-8");
  return document.append_child(("Chapter" + std::to_string(chapter)).c_str());
}

void ChapterWriter::SaveTask(pugi::xml_node root, const std::vector<Task>& tasks) {
  root.remove_children();
  root.remove_attributes();
  for (std::size_t k = 0; k < tasks.size(); ++k) {
    const Task& task = tasks[k];
    pugi::xml_node taskElem = root.append_child(("Task" + std::to_string(k + 1)).c_str());
    if (task.subTaskList) {
      for (const Task& sub : *task.subTaskList) {
        SaveAction(sub.actions, taskElem.append_child("SubTask"));
      }
    } else {
      SaveAction(task.actions, taskElem);
    }
  }
}

void ChapterWriter::SaveAction(const std::vector<CDAction>& actions, pugi::xml_node elem) {
  for (std::size_t k = 0; k < actions.size(); ++k) {
    const CDAction& action = actions[k];
    pugi::xml_node actionElem = elem.append_child(("Action" + std::to_string(k + 1)).c_str());
    X::SetNumber(actionElem, "Time", action.tm);
    if (action.camConfig.isSet) WriteCamera(actionElem, action.camConfig);
    if (action.roleConfig.isSet) X::WriteRoles(actionElem, action.roleConfig);
    if (action.convConfig.isSet) X::WriteConversation(actionElem, action.convConfig);
    if (action.buildConfig.isSet) WriteBuild(actionElem, action.buildConfig);
    if (action.otherConfig.isSet) WriteOther(actionElem, action.otherConfig);
    if (action.audioConfig.isSet) {
      X::WriteAudioSection(actionElem, action.audioConfig,
                           [](auto clip) { return ChapterFormat::ClipText(static_cast<int32_t>(clip)); });
    }
  }
}

std::string ChapterWriter::ToText(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace game
