// The other section of a story step: chapter end, rename prompts, black screen, a room to open.
#pragma once

#include <cstdint>

#include <pugixml.hpp>

namespace game {

struct CDOtherConfig {
  bool isSet = false;
  bool isChapterEnd = false;
  bool isCatRename = false;
  bool isCastleRename = false;
  bool isBlackScreen = false;
  int32_t unlockRoomID = 0;  // the room's number (place + 1); 0 = none
  pugi::xml_node otherElem;

  friend bool operator==(const CDOtherConfig& a, const CDOtherConfig& b) {
    return a.isSet == b.isSet && a.isChapterEnd == b.isChapterEnd &&
           a.isCatRename == b.isCatRename && a.isCastleRename == b.isCastleRename &&
           a.isBlackScreen == b.isBlackScreen && a.unlockRoomID == b.unlockRoomID;
  }
};

}  // namespace game
