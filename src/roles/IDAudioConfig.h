// The audio section of an idle step: a music part and an effect part, clips by their names.
#pragma once

#include <string>

#include <pugixml.hpp>

namespace game {

// Holds the settings of two like parts, music and effect, each with its own set, loop and stop
// flags, a pair of times and a clip name; everything starts off, zero or empty.
struct IDAudioConfig {
  bool isSet = false;
  bool isMusicSet = false;
  bool isMusicLoop = false;
  bool isMusicStop = false;
  float musicMinTime = 0.0f;
  float musicMaxTime = 0.0f;
  bool isEffectSet = false;
  bool isEffectLoop = false;
  bool isEffectStop = false;
  float effectMinTime = 0.0f;
  float effectMaxTime = 0.0f;
  std::string musicName;
  std::string effectName;
  // A light handle into the parsed document, usable only while that document lives.
  pugi::xml_node audioElem;

  // Leaves out audioElem, so equal settings read from different nodes compare equal; times must
  // match exactly.
  friend bool operator==(const IDAudioConfig& a, const IDAudioConfig& b) {
    return a.isSet == b.isSet && a.isMusicSet == b.isMusicSet && a.isMusicLoop == b.isMusicLoop &&
           a.isMusicStop == b.isMusicStop && a.musicMinTime == b.musicMinTime && a.musicMaxTime == b.musicMaxTime &&
           a.isEffectSet == b.isEffectSet && a.isEffectLoop == b.isEffectLoop && a.isEffectStop == b.isEffectStop &&
           a.effectMinTime == b.effectMinTime && a.effectMaxTime == b.effectMaxTime && a.musicName == b.musicName &&
           a.effectName == b.effectName;
  }
};

}  // namespace game
