// The XML rules the castle's scripts share (the chapter scripts and the idle-action script):
// required and optional attributes, numbers, flags, the role, conversation and audio sections.
// A fault throws a ChapterError naming the element.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "core/types/RoleType.h"
#include "chapter/CDConversationConfig.h"
#include "chapter/CDRoleConfig.h"

namespace game {

class ScriptXml {
 public:
  // The attribute names of one part of an audio section, in their written order.
  struct AudioPartNames {
    const char* set;
    const char* name;
    const char* loop;
    const char* stop;
    const char* minTime;
    const char* maxTime;
  };
  static constexpr AudioPartNames MusicNames{"IsMusicSet",  "MusicName",    "IsMusicLoop",
                                             "IsMusicStop", "MusicMinTime", "MusicMaxTime"};
  static constexpr AudioPartNames EffectNames{"IsEffectSet",  "EffectName",    "IsEffectLoop",
                                              "IsEffectStop", "EffectMinTime", "EffectMaxTime"};
  // One audio part's values; the clip by the name the script gives.
  struct AudioPart {
    bool set = false;
    std::string name;
    bool loop = false;
    bool stop = false;
    float minTime = 0.0f;
    float maxTime = 0.0f;
  };

  [[noreturn]] static void Fail(pugi::xml_node at, const std::string& reason);
  static std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

  // The children, each of which must be an element.
  static std::vector<pugi::xml_node> ElementChildren(pugi::xml_node parent, std::string_view expected);
  // The first element of that name below, in document order.
  static pugi::xml_node FirstDescendant(pugi::xml_node under, const char* name);

  static pugi::xml_attribute Required(pugi::xml_node elem, const char* name);
  // An attribute that is present and not empty.
  static std::optional<std::string_view> Given(pugi::xml_node elem, const char* name);
  static float NumberOf(pugi::xml_node elem, std::string_view text, const char* what);
  static int32_t IntegerOf(pugi::xml_node elem, std::string_view text, const char* what);
  static bool FlagOf(pugi::xml_node elem, std::string_view text, const char* what);
  static float RequiredNumber(pugi::xml_node elem, const char* name);
  static bool RequiredFlag(pugi::xml_node elem, const char* name);
  // Absent or empty is false.
  static bool OptionalFlag(pugi::xml_node elem, const char* name);
  // A character by its name.
  static RoleType RoleOf(pugi::xml_node elem, std::string_view text, std::string_view what);

  // The four flags of an "Other" section (chapter and idle steps share them); absent or empty
  // is false.
  template <class Other>
  static void ReadOtherFlags(pugi::xml_node elem, Other& other) {
    other.isChapterEnd = OptionalFlag(elem, "IsChapterEnd");
    other.isCatRename = OptionalFlag(elem, "IsCatRename");
    other.isCastleRename = OptionalFlag(elem, "IsCastleRename");
    other.isBlackScreen = OptionalFlag(elem, "IsBlackScreen");
  }
  // A build section's "Data": room and item, then the stage when there is a third value; the
  // pieces, for what a dialect reads further.
  template <class Build>
  static std::vector<std::string> ReadBuildData(pugi::xml_node elem, Build& build) {
    const std::vector<std::string> pieces = SplitData(elem);
    build.roomID = IntegerOf(elem, pieces[0], "the room in Data");
    build.itemID = IntegerOf(elem, pieces[1], "the item in Data");
    if (pieces.size() > 2) build.stageID = IntegerOf(elem, pieces[2], "the stage in Data");
    return pieces;
  }
  // One character element per script, named by the character, with its entries in "Anim".
  static void ReadRoles(pugi::xml_node elem, CDRoleConfig& roles);
  static void ReadConversation(pugi::xml_node elem, CDConversationConfig& conv);
  // A part whose set flag is present and not empty, with all its other attributes.
  static std::optional<AudioPart> ReadAudioPart(pugi::xml_node elem, const AudioPartNames& names);
  // Both parts of an "Audio" element into a section record of either script; `clip` turns a
  // part's clip name into the record's (a story's clips are members of a fixed list, an idle
  // routine's are free text): clip(elem, names, name).
  template <class Audio, class Clip>
  static void ReadAudioSection(pugi::xml_node elem, Audio& audio, Clip clip) {
    audio.audioElem = elem;
    const auto take = [&](const AudioPartNames& names, bool& set, auto& name, bool& loop, bool& stop, float& minTime,
                          float& maxTime) {
      const std::optional<AudioPart> part = ReadAudioPart(elem, names);
      if (!part) return;
      set = part->set;
      name = static_cast<std::remove_cvref_t<decltype(name)>>(clip(elem, names, part->name));
      loop = part->loop;
      stop = part->stop;
      minTime = part->minTime;
      maxTime = part->maxTime;
    };
    take(MusicNames, audio.isMusicSet, audio.musicName, audio.isMusicLoop, audio.isMusicStop, audio.musicMinTime,
         audio.musicMaxTime);
    take(EffectNames, audio.isEffectSet, audio.effectName, audio.isEffectLoop, audio.isEffectStop, audio.effectMinTime,
         audio.effectMaxTime);
    audio.isSet = true;
  }

  static void Set(pugi::xml_node elem, const char* name, std::string_view value);
  // An "Other" element with one "True" attribute per flag that is set.
  template <class Other>
  static pugi::xml_node WriteOtherFlags(pugi::xml_node stepElem, const Other& other) {
    pugi::xml_node elem = stepElem.append_child("Other");
    if (other.isChapterEnd) SetFlag(elem, "IsChapterEnd", true);
    if (other.isCatRename) SetFlag(elem, "IsCatRename", true);
    if (other.isCastleRename) SetFlag(elem, "IsCastleRename", true);
    if (other.isBlackScreen) SetFlag(elem, "IsBlackScreen", true);
    return elem;
  }
  static void SetNumber(pugi::xml_node elem, const char* name, float value);
  static void SetFlag(pugi::xml_node elem, const char* name, bool value);
  // An "Audio" element with the parts that are set; `clipText` gives a clip's name.
  template <class Audio, class ClipText>
  static void WriteAudioSection(pugi::xml_node stepElem, const Audio& audio, ClipText clipText) {
    pugi::xml_node elem = stepElem.append_child("Audio");
    if (audio.isMusicSet) {
      WriteAudioPart(elem, MusicNames,
                     {true, clipText(audio.musicName), audio.isMusicLoop, audio.isMusicStop, audio.musicMinTime,
                      audio.musicMaxTime});
    }
    if (audio.isEffectSet) {
      WriteAudioPart(elem, EffectNames,
                     {true, clipText(audio.effectName), audio.isEffectLoop, audio.isEffectStop, audio.effectMinTime,
                      audio.effectMaxTime});
    }
  }
  // Only the characters with entries; no "Role" element when none has any.
  static void WriteRoles(pugi::xml_node stepElem, const CDRoleConfig& roles);
  // Nothing for an empty list.
  static void WriteConversation(pugi::xml_node stepElem, const CDConversationConfig& conv);
  static void WriteAudioPart(pugi::xml_node elem, const AudioPartNames& names, const AudioPart& part);

 private:
  // "Data" split at ';', with at least a room and an item.
  static std::vector<std::string> SplitData(pugi::xml_node elem);
};

}  // namespace game
