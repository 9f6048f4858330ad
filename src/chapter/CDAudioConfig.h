// The audio section of a story step: a music part and an effect part.
#pragma once

#include <pugixml.hpp>

#include "chapter/EffectClip.h"
#include "chapter/MusicClip.h"

namespace game {

// Keeps a music part and an effect part side by side, each with its own set flag, clip, loop and
// stop flags and time range. isSet marks the section as present, while isMusicSet and isEffectSet
// mark the parts, so a section can be set with neither. Equality leaves out audioElem, so steps
// from different documents can match.
struct CDAudioConfig {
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
  MusicClip musicName = MusicClip::sound_knock;
  EffectClip effectName = EffectClip::sound_knock;
  // A handle into the parsed document, which must outlive its use.
  pugi::xml_node audioElem;

  friend bool operator==(const CDAudioConfig& a, const CDAudioConfig& b) {
    return a.isSet == b.isSet && a.isMusicSet == b.isMusicSet && a.isMusicLoop == b.isMusicLoop &&
           a.isMusicStop == b.isMusicStop && a.musicMinTime == b.musicMinTime &&
           a.musicMaxTime == b.musicMaxTime && a.isEffectSet == b.isEffectSet &&
           a.isEffectLoop == b.isEffectLoop && a.isEffectStop == b.isEffectStop &&
           a.effectMinTime == b.effectMinTime && a.effectMaxTime == b.effectMaxTime &&
           a.musicName == b.musicName && a.effectName == b.effectName;
  }
};

}  // namespace game
