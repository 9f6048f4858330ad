// Chapter XML out of the story model; sections that are not set are not written.
#include "chapter/ChapterWriter.h"

#include <sstream>

#include "chapter/ChapterFormat.h"

namespace game {
namespace {

// Builds the XML that ChapterReader reads back. CreateChapter makes the document and its root,
// SaveTask fills that root, and ToText turns the document into text, to be called in that order.
// SaveAction serves tasks and sub-tasks alike and passes each set section to its Write helper,
// with values formatted by ChapterFormat. Nodes are appended, so the order of the calls is the
// order in the script; the handles stored in the model are not used.
void Set(pugi::xml_node elem, const char* name, const std::string& value) {
  elem.append_attribute(name).set_value(value.c_str());
}

void Set(pugi::xml_node elem, const char* name, std::string_view value) {
  Set(elem, name, std::string(value));
}

void SetNumber(pugi::xml_node elem, const char* name, float value) {
  Set(elem, name, ChapterFormat::NumberText(value));
}

void SetFlag(pugi::xml_node elem, const char* name, bool value) {
  Set(elem, name, ChapterFormat::BoolText(value));
}

void WriteCamera(pugi::xml_node actionElem, const CDCameraConfig& cam) {
  pugi::xml_node elem = actionElem.append_child("Camera");
  // Rounded to two decimals, so 1.234 comes back as 1.23, while Size and Time read back as the
  // same float.
  Set(elem, "Pos", ChapterFormat::PositionText(cam.pos));
  SetNumber(elem, "Size", cam.size);
  SetNumber(elem, "Time", cam.tm);
  SetFlag(elem, "IsFollow", cam.isFollow);
  Set(elem, "FollowTarget", RoleTypeName(cam.followRole));
}

void WriteRoles(pugi::xml_node actionElem, const CDRoleConfig& roles) {
  bool anyScript = false;
  for (const auto& entry : roles.roles) anyScript = anyScript || !entry.second.anim.empty();
  // Avoids an empty Role element. A set section whose scripts are all empty is thus read back as
  // not set.
  if (!anyScript) return;
  pugi::xml_node elem = actionElem.append_child("Role");
  for (const auto& [role, script] : roles.roles) {
    // Tests the list, not its texts: a script with one empty entry is still written, as Anim="".
    if (script.anim.empty()) continue;
    // The element name is the character's name, which the reader turns back into the role.
    pugi::xml_node child = elem.append_child(std::string(RoleTypeName(role)).c_str());
    Set(child, "Anim", ChapterFormat::Join(script.anim, ';'));
  }
}

void WriteBuild(pugi::xml_node actionElem, const CDBuildConfig& build) {
  pugi::xml_node elem = actionElem.append_child("Build");
  // All four pieces are written, defaults included, because the reader tells them apart by
  // position: "3;1;0;0.5".
  Set(elem, "Data",
      std::to_string(build.roomID) + ";" + std::to_string(build.itemID) + ";" +
          std::to_string(build.stageID) + ";" + ChapterFormat::NumberText(build.delayTime));
}

void WriteOther(pugi::xml_node actionElem, const CDOtherConfig& other) {
  // Written even when nothing below is, since the element alone makes the section set on reading.
  pugi::xml_node elem = actionElem.append_child("Other");
  if (other.isChapterEnd) SetFlag(elem, "IsChapterEnd", true);
  if (other.isCatRename) SetFlag(elem, "IsCatRename", true);
  if (other.isCastleRename) SetFlag(elem, "IsCastleRename", true);
  if (other.isBlackScreen) SetFlag(elem, "IsBlackScreen", true);
  if (other.unlockRoomID != 0) Set(elem, "UnlockRoomID", std::to_string(other.unlockRoomID));
}

void WriteAudioPart(pugi::xml_node elem, const ChapterFormat::AudioPartNames& names,
                    const ChapterFormat::AudioPart& part) {
  // Once the set flag is present the reader requires the other five attributes, so the six are
  // written together.
  SetFlag(elem, names.set, true);
  Set(elem, names.name, ChapterFormat::ClipText(part.clip));
  SetFlag(elem, names.loop, part.loop);
  SetFlag(elem, names.stop, part.stop);
  SetNumber(elem, names.minTime, part.minTime);
  SetNumber(elem, names.maxTime, part.maxTime);
}

void WriteAudio(pugi::xml_node actionElem, const CDAudioConfig& audio) {
  pugi::xml_node elem = actionElem.append_child("Audio");
  if (audio.isMusicSet) {
    // The braces fill AudioPart by position, so they must follow its member order: set, clip,
    // loop, stop, minimum, maximum.
    WriteAudioPart(elem, ChapterFormat::MusicNames,
                   {true, static_cast<int32_t>(audio.musicName), audio.isMusicLoop,
                    audio.isMusicStop, audio.musicMinTime, audio.musicMaxTime});
  }
  if (audio.isEffectSet) {
    WriteAudioPart(elem, ChapterFormat::EffectNames,
                   {true, static_cast<int32_t>(audio.effectName), audio.isEffectLoop,
                    audio.isEffectStop, audio.effectMinTime, audio.effectMaxTime});
  }
}

}  // namespace

pugi::xml_node ChapterWriter::CreateChapter(pugi::xml_document& document, int chapter) {
  // Frees the nodes of the earlier content; handles to them must not be used afterwards.
  document.reset();
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-8");
  return document.append_child(("Chapter" + std::to_string(chapter)).c_str());
}

void ChapterWriter::SaveTask(pugi::xml_node root, const std::vector<Task>& tasks) {
  // The model holds its own copies of texts and numbers, so tasks read from this same root can be
  // saved back into it. Their element handles, however, point to removed nodes from here on.
  root.remove_children();
  root.remove_attributes();
  for (std::size_t k = 0; k < tasks.size(); ++k) {
    const Task& task = tasks[k];
    // Numbered from 1 by position, so removing or moving a task renumbers those after it at the
    // next save.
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
    SetNumber(actionElem, "Time", action.tm);
    if (action.camConfig.isSet) WriteCamera(actionElem, action.camConfig);
    if (action.roleConfig.isSet) WriteRoles(actionElem, action.roleConfig);
    // An empty list would join to "" and be read back as one empty line, so no element is written
    // for it.
    if (action.convConfig.isSet && !action.convConfig.convList.empty()) {
      Set(actionElem.append_child("Conversation"), "Content",
          ChapterFormat::Join(action.convConfig.convList, ';'));
    }
    if (action.buildConfig.isSet) WriteBuild(actionElem, action.buildConfig);
    if (action.otherConfig.isSet) WriteOther(actionElem, action.otherConfig);
    if (action.audioConfig.isSet) WriteAudio(actionElem, action.audioConfig);
  }
}

std::string ChapterWriter::ToText(const pugi::xml_document& document) {
  std::ostringstream out;
  // The encoding matches the one CreateChapter declares. The two-space indentation is white space
  // that ParseDocument drops again.
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace game
