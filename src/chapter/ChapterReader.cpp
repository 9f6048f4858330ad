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

namespace game {
namespace {

using Dialect = ChapterReader::Dialect;

// Reads scripts top down: ParseDocument yields the root, ReadTaskList its tasks, ReadTask their
// actions or sub-tasks, and ReadAction the sections of one step through the Read helpers. A fault
// in an element or attribute comes through here and leaves as a ChapterError carrying that
// element's path, so callers get a complete result or none. The results keep node handles into the
// document, which therefore has to outlive any use of them.
[[noreturn]] void Fail(pugi::xml_node at, const std::string& reason) {
  throw ChapterError(ChapterReader::PathOf(at), reason);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string_view KindOf(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_pcdata: return "text";
    case pugi::node_cdata: return "a CDATA section";
    case pugi::node_comment: return "a comment";
    case pugi::node_pi: return "a processing instruction";
    default: return "a node that is not an element";
  }
}

// The children, each of which must be an element.
std::vector<pugi::xml_node> ElementChildren(pugi::xml_node parent, std::string_view expected) {
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : parent.children()) {
    if (child.type() != pugi::node_element) {
      // The parent is reported, not the child: PathOf stops at once on a node that is not an
      // element and would give an empty path.
      Fail(parent, std::string(KindOf(child)) + " where " + std::string(expected) +
                       " element is expected");
    }
    children.push_back(child);
  }
  return children;
}

// Searches depth-first at any depth below the node, so a section need not be a direct child. With
// two of the same name, the first in document order is used.
pugi::xml_node FirstDescendant(pugi::xml_node under, const char* name) {
  return under.find_node([name](pugi::xml_node n) {
    return n.type() == pugi::node_element && std::string_view(n.name()) == name;
  });
}

// Only a missing attribute fails here. An empty one passes and is left to the parser of its value,
// unlike in Given, where empty counts as missing.
pugi::xml_attribute Required(pugi::xml_node elem, const char* name) {
  pugi::xml_attribute attribute = elem.attribute(name);
  if (!attribute) Fail(elem, "attribute " + Quoted(name) + " is missing");
  return attribute;
}

// An attribute that is present and not empty.
std::optional<std::string_view> Given(pugi::xml_node elem, const char* name) {
  pugi::xml_attribute attribute = elem.attribute(name);
  if (!attribute || *attribute.value() == '\0') return std::nullopt;
  return std::string_view(attribute.value());
}

float NumberOf(pugi::xml_node elem, std::string_view text, const char* what) {
  const std::optional<float> value = MathTool::ParseFloat(text);
  if (!value) Fail(elem, std::string(what) + " " + Quoted(text) + " is not a number");
  return *value;
}

int32_t IntegerOf(pugi::xml_node elem, std::string_view text, const char* what) {
  const std::optional<int32_t> value = MathTool::ParseInt(text);
  if (!value) Fail(elem, std::string(what) + " " + Quoted(text) + " is not an integer");
  return *value;
}

bool FlagOf(pugi::xml_node elem, std::string_view text, const char* what) {
  const std::optional<bool> value = ChapterFormat::ParseBool(text);
  if (!value) Fail(elem, std::string(what) + " " + Quoted(text) + " is not True or False");
  return *value;
}

float RequiredNumber(pugi::xml_node elem, const char* name) {
  return NumberOf(elem, Required(elem, name).value(), name);
}

bool RequiredFlag(pugi::xml_node elem, const char* name) {
  return FlagOf(elem, Required(elem, name).value(), name);
}

int32_t RequiredClip(pugi::xml_node elem, const char* name) {
  const std::string_view text = Required(elem, name).value();
  const std::optional<int32_t> clip = ChapterFormat::ParseClip(text);
  if (!clip) Fail(elem, std::string(name) + " " + Quoted(text) + " is not a clip name");
  return *clip;
}

RoleType RoleOf(pugi::xml_node elem, std::string_view text, std::string_view what) {
  const std::optional<RoleType> role = RoleTypeFromName(text);
  if (!role) Fail(elem, std::string(what) + " " + Quoted(text) + " is not a character");
  return *role;
}

// All five attributes must be present whichever way the camera moves: FollowTarget has to name a
// character even when IsFollow is False, and Pos is required even when it is True.
void ReadCamera(pugi::xml_node elem, CDCameraConfig& cam) {
  cam.camElem = elem;
  cam.pos = MathTool::GetVec3ByString(Required(elem, "Pos").value());
  cam.size = RequiredNumber(elem, "Size");
  cam.tm = RequiredNumber(elem, "Time");
  cam.isFollow = RequiredFlag(elem, "IsFollow");
  cam.followRole = RoleOf(elem, Required(elem, "FollowTarget").value(), "FollowTarget");
  cam.isSet = true;
}

void ReadRoles(pugi::xml_node elem, CDRoleConfig& roles) {
  roles.roleElem = elem;
  for (pugi::xml_node child : ElementChildren(elem, "a character")) {
    const RoleType role = RoleOf(child, child.name(), "the element name");
    // Roles are looked up by character through Find, which returns the first match, so a second
    // script for the same character would be unreachable.
    if (roles.Find(role) != nullptr) Fail(child, "a second script for " + Quoted(child.name()));
    CDRoleAnim script;
    // Without an Anim attribute pugixml's value() is "", and Split then gives one empty piece. The
    // script holds a single empty entry, not an empty list.
    script.anim = ChapterFormat::Split(child.attribute("Anim").value(), ';');
    roles.roles.emplace_back(role, std::move(script));
  }
  roles.isSet = true;
}

void ReadConversation(pugi::xml_node elem, CDConversationConfig& conv) {
  conv.convElem = elem;
  // As with Anim, a missing Content gives a list of one empty line, which ends the conversation at
  // its start.
  conv.convList = ChapterFormat::Split(elem.attribute("Content").value(), ';');
  conv.isSet = true;
}

// Data is "room;item;stage;delay", the last two optional. "3;1;2;0.5" reads as room 3, item 1,
// stage 2, delay 0.5; "3;1" keeps stage 0 and delay 0. A missing Data splits into one empty piece
// and fails the size check.
void ReadBuild(pugi::xml_node elem, CDBuildConfig& build, Dialect dialect) {
  build.buildElem = elem;
  const std::string data = elem.attribute("Data").value();
  const std::vector<std::string> pieces = ChapterFormat::Split(data, ';');
  if (pieces.size() < 2) Fail(elem, "Data " + Quoted(data) + " needs a room and an item");
  build.roomID = IntegerOf(elem, pieces[0], "the room in Data");
  build.itemID = IntegerOf(elem, pieces[1], "the item in Data");
  if (pieces.size() >= 3) build.stageID = IntegerOf(elem, pieces[2], "the stage in Data");
  // In the special-plot dialect a fourth piece is not even parsed, so text there that is no number
  // raises no error.
  if (pieces.size() >= 4 && dialect == Dialect::Chapter) {
    build.delayTime = NumberOf(elem, pieces[3], "the delay in Data");
  }
  build.isSet = true;
}

void ReadOther(pugi::xml_node elem, CDOtherConfig& other, Dialect dialect) {
  other.otherElem = elem;
  // Absent and empty both mean false; other text must be a valid flag. This lets the writer leave
  // out flags that are false.
  const auto flag = [elem](const char* name) {
    const std::optional<std::string_view> text = Given(elem, name);
    return text ? FlagOf(elem, *text, name) : false;
  };
  other.isChapterEnd = flag("IsChapterEnd");
  other.isCatRename = flag("IsCatRename");
  other.isCastleRename = flag("IsCastleRename");
  other.isBlackScreen = flag("IsBlackScreen");
  if (dialect == Dialect::Chapter) {
    if (const std::optional<std::string_view> room = Given(elem, "UnlockRoomID")) {
      other.unlockRoomID = IntegerOf(elem, *room, "UnlockRoomID");
    }
  }
  other.isSet = true;
}

// A part whose set flag is present and not empty, with all its other attributes.
std::optional<ChapterFormat::AudioPart> ReadAudioPart(pugi::xml_node elem,
                                                      const ChapterFormat::AudioPartNames& names) {
  // The presence of the set flag, not its value, decides whether the part is read. With
  // IsMusicSet="False" the other five attributes are still required; without IsMusicSet the part
  // is skipped and keeps its defaults.
  const std::optional<std::string_view> set = Given(elem, names.set);
  if (!set) return std::nullopt;
  ChapterFormat::AudioPart part;
  part.set = FlagOf(elem, *set, names.set);
  part.clip = RequiredClip(elem, names.name);
  part.loop = RequiredFlag(elem, names.loop);
  part.stop = RequiredFlag(elem, names.stop);
  part.minTime = RequiredNumber(elem, names.minTime);
  part.maxTime = RequiredNumber(elem, names.maxTime);
  return part;
}

void ReadAudio(pugi::xml_node elem, CDAudioConfig& audio) {
  audio.audioElem = elem;
  if (const auto music = ReadAudioPart(elem, ChapterFormat::MusicNames)) {
    audio.isMusicSet = music->set;
    audio.musicName = static_cast<MusicClip>(music->clip);
    audio.isMusicLoop = music->loop;
    audio.isMusicStop = music->stop;
    audio.musicMinTime = music->minTime;
    audio.musicMaxTime = music->maxTime;
  }
  if (const auto effect = ReadAudioPart(elem, ChapterFormat::EffectNames)) {
    audio.isEffectSet = effect->set;
    audio.effectName = static_cast<EffectClip>(effect->clip);
    audio.isEffectLoop = effect->loop;
    audio.isEffectStop = effect->stop;
    audio.effectMinTime = effect->minTime;
    audio.effectMaxTime = effect->maxTime;
  }
  // Set even when neither part was given: the element's presence is what counts.
  audio.isSet = true;
}

std::vector<CDAction> ReadActions(pugi::xml_node parent, Dialect dialect) {
  std::vector<CDAction> actions;
  // The element's name is not checked, so each child element counts as an action, whatever it is
  // called. Its Time attribute is what it must have.
  for (pugi::xml_node child : ElementChildren(parent, "an action")) {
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
  // load_buffer copies the text, so the caller's buffer may go away afterwards. parse_default
  // drops text made only of white space, which is why indentation between tasks does not trip
  // ElementChildren.
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8);
  if (!parsed) {
    throw ChapterError("", std::string("not well-formed XML at byte ") +
                               std::to_string(parsed.offset) + ": " + parsed.description());
  }
  for (pugi::xml_node node : document.children()) {
    // Seen only because parse_doctype is among the options; without it pugixml skips the
    // declaration silently and this test would find nothing.
    if (node.type() == pugi::node_doctype) {
      // Empties the document before throwing, so the caller is not left holding a refused tree.
      document.reset();
      throw ChapterError("", "a document type declaration is not allowed");
    }
  }
  // pugixml needs a null-terminated name, which a string_view does not promise.
  const std::string name(rootName);
  pugi::xml_node root = document.child(name.c_str());
  if (!root) throw ChapterError("", "the root element " + Quoted(name) + " is missing");
  return root;
}

pugi::xml_node ChapterReader::LoadDocument(pugi::xml_document& document,
                                           std::string_view resourcePath,
                                           std::string_view rootName) {
  const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  if (!text) throw ChapterError("", "the script is missing");
  return ParseDocument(document, *text, rootName);
}

// Tasks are taken by position, not by the number in their name. A fault in one of them throws away
// those already read.
std::vector<Task> ChapterReader::ReadTaskList(pugi::xml_node root, Dialect dialect) {
  std::vector<Task> tasks;
  for (pugi::xml_node child : ElementChildren(root, "a task")) {
    tasks.push_back(ReadTask(child, dialect));
  }
  return tasks;
}

Task ChapterReader::ReadTask(pugi::xml_node taskElem, Dialect dialect) {
  Task task;
  task.taskElem = taskElem;
  std::vector<pugi::xml_node> subTasks;
  // Collects SubTask elements at any depth. For a task holding SubTask A with two actions and then
  // SubTask B, the walk enters A, passes through its actions, climbs back to A and steps on to B.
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
    // Reaching the task element again means its subtree is done. Going on to its sibling would
    // gather sub-tasks of the next task.
    if (!n || n == taskElem) break;
    n = n.next_sibling();
  }
  // A task without children also comes this way and gets an empty action list.
  if (subTasks.empty()) {
    task.actions = ReadActions(taskElem, dialect);
    return task;
  }
  // The list's presence marks a task as divided; ChapterWriter::SaveTask tests exactly this. Other
  // elements beside the sub-tasks are not read as actions.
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
  const std::string_view time = Required(actionElem, "Time").value();
  // Logged before it is parsed, so a time that is not a number still shows in the log ahead of the
  // error.
  if (dialect == Dialect::SpecialPlot) DebugUtils::Log(DebugType::Plot, "time" + std::string(time));
  action.tm = NumberOf(actionElem, time, "Time");

  // Replaces the camera time of 0.5 from CreateAction. A step without a Camera element therefore
  // ends up with camera time 0, and does not compare equal to a freshly created step in that
  // field.
  action.camConfig = CDCameraConfig{};
  if (pugi::xml_node cam = FirstDescendant(actionElem, "Camera")) ReadCamera(cam, action.camConfig);
  action.roleConfig = CDRoleConfig{};
  // Each section is searched for by name from the action element, so their order in the script
  // does not matter. One that is absent keeps its defaults with isSet false.
  if (pugi::xml_node role = FirstDescendant(actionElem, "Role")) ReadRoles(role, action.roleConfig);
  action.convConfig = CDConversationConfig{};
  if (pugi::xml_node conv = FirstDescendant(actionElem, "Conversation")) {
    ReadConversation(conv, action.convConfig);
  }
  action.buildConfig = CDBuildConfig{};
  if (pugi::xml_node build = FirstDescendant(actionElem, "Build")) {
    ReadBuild(build, action.buildConfig, dialect);
  }
  action.otherConfig = CDOtherConfig{};
  if (pugi::xml_node other = FirstDescendant(actionElem, "Other")) {
    ReadOther(other, action.otherConfig, dialect);
  }
  action.audioConfig = CDAudioConfig{};
  if (pugi::xml_node audio = FirstDescendant(actionElem, "Audio")) ReadAudio(audio, action.audioConfig);
  return action;
}

std::string ChapterReader::PathOf(pugi::xml_node node) {
  std::string path;
  // Climbs from the node to the root, putting each name in front. The document node above the root
  // is not an element and ends the loop; a null node gives "".
  for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
    std::string part = n.name();
    // Siblings of one name are told apart by their place among them, from 1.
    int place = 0;
    int same = 0;
    // Counts the siblings of the same name and notes where this one stands. The second of three
    // SubTask elements becomes "SubTask[2]", while a name used once gets no number.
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
