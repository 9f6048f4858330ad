// The idle-action script out of its records; sections that are not set are not written.
#include "roles/IdleActionWriter.h"

#include "chapter/ChapterWriter.h"
#include "chapter/ScriptXml.h"

namespace game {
namespace {

using X = ScriptXml;

}  // namespace

// Builds the idle-action script as an XML tree and turns it into text. CreateDocument resets the
// document, which ends earlier node handles into it, and SaveTask then fills the returned root,
// with SaveAction adding the steps of each action. The document owns the nodes, so it must outlive
// the root handle. Element numbers come from vector positions, so removing or moving an action
// renumbers those after it at the next save.
pugi::xml_node IdleActionWriter::CreateDocument(pugi::xml_document& document) {
  document.reset();
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  declaration.append_attribute("encoding").set_value("UTF-8");
  return document.append_child("IdleActionConfig");
}

void IdleActionWriter::SaveTask(pugi::xml_node root, const std::vector<IDInfo>& tasks) {
  // Clearing first lets the same root be saved again without doubling its actions. Handles to the
  // old children are invalid from here on.
  root.remove_children();
  root.remove_attributes();
  for (std::size_t n = 0; n < tasks.size(); ++n) {
    const IDInfo& task = tasks[n];
    pugi::xml_node elem = root.append_child(("Action" + std::to_string(n + 1)).c_str());
    X::Set(elem, "StartTask", task.startTask);
    X::Set(elem, "EndTask", task.endTask);
    X::Set(elem, "RoleType", RoleTypeName(task.roleType));
    SaveAction(task, elem);
  }
}

void IdleActionWriter::SaveAction(const IDInfo& task, pugi::xml_node elem) {
  for (std::size_t k = 0; k < task.actions.size(); ++k) {
    const IDAction& step = task.actions[k];
    pugi::xml_node stepElem = elem.append_child(("Step" + std::to_string(k + 1)).c_str());
    X::SetNumber(stepElem, "Time", step.tm);
    if (step.roleConfig.isSet) X::WriteRoles(stepElem, step.roleConfig);
    if (step.convConfig.isSet) X::WriteConversation(stepElem, step.convConfig);
    if (step.buildConfig.isSet) {
      // Room 3, item 12 and stage 1 are written as "3;12;1".
      X::Set(stepElem.append_child("Build"), "Data",
             std::to_string(step.buildConfig.roomID) + ";" + std::to_string(step.buildConfig.itemID) + ";" +
                 std::to_string(step.buildConfig.stageID));
    }
    if (step.otherConfig.isSet) X::WriteOtherFlags(stepElem, step.otherConfig);
    if (step.audioConfig.isSet) {
      // Names go out unchanged, as the reader also takes them unchanged, so clip names survive a
      // save and a reload.
      X::WriteAudioSection(stepElem, step.audioConfig, [](const std::string& name) { return name; });
    }
    if (step.delayConfig.isSet) X::SetNumber(stepElem.append_child("Delay"), "DelayTime", step.delayConfig.delayTime);
  }
}

std::string IdleActionWriter::ToText(const pugi::xml_document& document) { return ChapterWriter::ToText(document); }

}  // namespace game
