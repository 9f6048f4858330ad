// Reading and writing the attributes and sections every castle script shares.
#include "chapter/ScriptXml.h"

#include "core/config/MathTool.h"
#include "chapter/ChapterError.h"
#include "chapter/ChapterFormat.h"
#include "chapter/ChapterReader.h"

namespace game {
namespace {

// Converts between pugixml elements and the section records of the castle scripts. The readers
// fetch an attribute with Required or Given, pass its text to NumberOf, IntegerOf, FlagOf or
// RoleOf, and stop at the first fault through Fail, which gives the caller the element's path and
// the reason. The section readers fill a record the caller owns. The writers append below the
// element they are given, and leave out role and conversation sections that would be empty.
// Nothing is kept between calls.
std::string_view KindOf(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_pcdata: return "text";
    case pugi::node_cdata: return "a CDATA section";
    case pugi::node_comment: return "a comment";
    case pugi::node_pi: return "a processing instruction";
    default: return "a node that is not an element";
  }
}

}  // namespace

// Does not return. The converters below rely on that: they dereference their optional right after
// the check, with no other branch for a failed parse.
void ScriptXml::Fail(pugi::xml_node at, const std::string& reason) {
  throw ChapterError(ChapterReader::PathOf(at), reason);
}

std::vector<pugi::xml_node> ScriptXml::ElementChildren(pugi::xml_node parent, std::string_view expected) {
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : parent.children()) {
    // Stray text or a comment kept by the parser is a fault here, not something to skip. It is
    // reported at the parent, with the child's kind in the reason.
    if (child.type() != pugi::node_element) {
      Fail(parent, std::string(KindOf(child)) + " where " + std::string(expected) + " element is expected");
    }
    children.push_back(child);
  }
  return children;
}

pugi::xml_node ScriptXml::FirstDescendant(pugi::xml_node under, const char* name) {
  // find_node walks depth first and does not test the starting node itself. Without a match the
  // result is a null node, so callers must check it.
  return under.find_node([name](pugi::xml_node n) {
    return n.type() == pugi::node_element && std::string_view(n.name()) == name;
  });
}

pugi::xml_attribute ScriptXml::Required(pugi::xml_node elem, const char* name) {
  pugi::xml_attribute attribute = elem.attribute(name);
  if (!attribute) Fail(elem, "attribute " + Quoted(name) + " is missing");
  return attribute;
}

std::optional<std::string_view> ScriptXml::Given(pugi::xml_node elem, const char* name) {
  pugi::xml_attribute attribute = elem.attribute(name);
  // An attribute written as "" counts as not given, unlike in Required, which accepts it. The
  // returned view points into the document, so it must not outlive the document or a change of
  // that attribute.
  if (!attribute || *attribute.value() == '\0') return std::nullopt;
  return std::string_view(attribute.value());
}

float ScriptXml::NumberOf(pugi::xml_node elem, std::string_view text, const char* what) {
  const std::optional<float> value = MathTool::ParseFloat(text);
  if (!value) Fail(elem, std::string(what) + " " + Quoted(text) + " is not a number");
  return *value;
}

int32_t ScriptXml::IntegerOf(pugi::xml_node elem, std::string_view text, const char* what) {
  const std::optional<int32_t> value = MathTool::ParseInt(text);
  if (!value) Fail(elem, std::string(what) + " " + Quoted(text) + " is not an integer");
  return *value;
}

bool ScriptXml::FlagOf(pugi::xml_node elem, std::string_view text, const char* what) {
  const std::optional<bool> value = ChapterFormat::ParseBool(text);
  if (!value) Fail(elem, std::string(what) + " " + Quoted(text) + " is not True or False");
  return *value;
}

float ScriptXml::RequiredNumber(pugi::xml_node elem, const char* name) {
  // Required runs first, so a missing attribute is reported as missing and not as a bad number.
  return NumberOf(elem, Required(elem, name).value(), name);
}

bool ScriptXml::RequiredFlag(pugi::xml_node elem, const char* name) {
  return FlagOf(elem, Required(elem, name).value(), name);
}

bool ScriptXml::OptionalFlag(pugi::xml_node elem, const char* name) {
  const std::optional<std::string_view> text = Given(elem, name);
  // Only an absent or empty attribute falls back to false; any other text must still parse as a
  // flag or the read fails.
  return text ? FlagOf(elem, *text, name) : false;
}

RoleType ScriptXml::RoleOf(pugi::xml_node elem, std::string_view text, std::string_view what) {
  const std::optional<RoleType> role = RoleTypeFromName(text);
  if (!role) Fail(elem, std::string(what) + " " + Quoted(text) + " is not a character");
  return *role;
}

std::vector<std::string> ScriptXml::SplitData(pugi::xml_node elem) {
  // A missing attribute reads as empty text, so it meets the same count check as a Data that is
  // too short. "3;12" gives the two pieces needed; "3;12;1" also gives ReadBuildData a stage of 1.
  const std::string data = elem.attribute("Data").value();
  std::vector<std::string> pieces = ChapterFormat::Split(data, ';');
  if (pieces.size() < 2) Fail(elem, "Data " + Quoted(data) + " needs a room and an item");
  return pieces;
}

void ScriptXml::ReadRoles(pugi::xml_node elem, CDRoleConfig& roles) {
  roles.roleElem = elem;
  for (pugi::xml_node child : ElementChildren(elem, "a character")) {
    const RoleType role = RoleOf(child, child.name(), "the element name");
    // The element name is the key, so a character may appear once per record. The check comes
    // before the append, while Find can only see earlier entries.
    if (roles.Find(role) != nullptr) Fail(child, "a second script for " + Quoted(child.name()));
    CDRoleAnim script;
    script.anim = ChapterFormat::Split(child.attribute("Anim").value(), ';');
    roles.roles.emplace_back(role, std::move(script));
  }
  // Set last: if a child fails, the exception leaves before this line, though characters read so
  // far stay in the record.
  roles.isSet = true;
}

void ScriptXml::ReadConversation(pugi::xml_node elem, CDConversationConfig& conv) {
  conv.convElem = elem;
  conv.convList = ChapterFormat::Split(elem.attribute("Content").value(), ';');
  conv.isSet = true;
}

std::optional<ScriptXml::AudioPart> ScriptXml::ReadAudioPart(pugi::xml_node elem, const AudioPartNames& names) {
  // This flag decides whether the part exists. Even "False" makes it exist, and then the other
  // five attributes are required too.
  const std::optional<std::string_view> set = Given(elem, names.set);
  if (!set) return std::nullopt;
  AudioPart part;
  part.set = FlagOf(elem, *set, names.set);
  part.name = Required(elem, names.name).value();
  part.loop = RequiredFlag(elem, names.loop);
  part.stop = RequiredFlag(elem, names.stop);
  part.minTime = RequiredNumber(elem, names.minTime);
  part.maxTime = RequiredNumber(elem, names.maxTime);
  return part;
}

void ScriptXml::Set(pugi::xml_node elem, const char* name, std::string_view value) {
  // Appends without looking for an existing attribute, so setting a name twice on one element
  // writes it twice. The string copy supplies the terminating null that set_value needs and a view
  // need not have.
  elem.append_attribute(name).set_value(std::string(value).c_str());
}

void ScriptXml::SetNumber(pugi::xml_node elem, const char* name, float value) {
  Set(elem, name, ChapterFormat::NumberText(value));
}

void ScriptXml::SetFlag(pugi::xml_node elem, const char* name, bool value) {
  Set(elem, name, ChapterFormat::BoolText(value));
}

void ScriptXml::WriteRoles(pugi::xml_node stepElem, const CDRoleConfig& roles) {
  // Looks through all scripts before creating anything, because an empty "Role" element would be
  // read back as a section that is set.
  bool anyScript = false;
  for (const auto& entry : roles.roles) anyScript = anyScript || !entry.second.anim.empty();
  if (!anyScript) return;
  pugi::xml_node elem = stepElem.append_child("Role");
  for (const auto& [role, script] : roles.roles) {
    if (script.anim.empty()) continue;
    pugi::xml_node child = elem.append_child(std::string(RoleTypeName(role)).c_str());
    Set(child, "Anim", ChapterFormat::Join(script.anim, ';'));
  }
}

void ScriptXml::WriteConversation(pugi::xml_node stepElem, const CDConversationConfig& conv) {
  if (conv.convList.empty()) return;
  Set(stepElem.append_child("Conversation"), "Content", ChapterFormat::Join(conv.convList, ';'));
}

void ScriptXml::WriteAudioPart(pugi::xml_node elem, const AudioPartNames& names, const AudioPart& part) {
  // Writes True whatever part.set holds, so call it only for parts that are set. All six
  // attributes are written because ReadAudioPart requires the other five once the flag is there.
  SetFlag(elem, names.set, true);
  Set(elem, names.name, part.name);
  SetFlag(elem, names.loop, part.loop);
  SetFlag(elem, names.stop, part.stop);
  SetNumber(elem, names.minTime, part.minTime);
  SetNumber(elem, names.maxTime, part.maxTime);
}

}  // namespace game
