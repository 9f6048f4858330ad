// The build section of a story step: the castle item whose build effect plays.
#pragma once

#include <cstdint>

#include <pugixml.hpp>

#include "chapter/BuildType.h"

namespace game {

struct CDBuildConfig {
  bool isSet = false;
  pugi::xml_node buildElem;
  int32_t roomID = 0;   // the room's place in the castle's room list, from 0
  int32_t itemID = 0;   // the item's place in that room, from 0
  int32_t stageID = 0;  // above 0: stage stageID - 1 of a staged effect; 0: the plain effect
  float delayTime = 0.0f;
  BuildType buildType = BuildType::Select;

  friend bool operator==(const CDBuildConfig& a, const CDBuildConfig& b) {
    return a.isSet == b.isSet && a.roomID == b.roomID && a.itemID == b.itemID &&
           a.stageID == b.stageID && a.delayTime == b.delayTime && a.buildType == b.buildType;
  }
};

}  // namespace game
