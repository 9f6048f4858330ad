// The other section of an idle step: four flags kept for the authoring tool, idle play ignores it.
#pragma once

#include <pugixml.hpp>

namespace game {

struct IDOtherConfig {
  bool isSet = false;
  bool isChapterEnd = false;
  bool isCatRename = false;
  bool isCastleRename = false;
  bool isBlackScreen = false;
  pugi::xml_node otherElem;

  friend bool operator==(const IDOtherConfig& a, const IDOtherConfig& b) {
    return a.isSet == b.isSet && a.isChapterEnd == b.isChapterEnd && a.isCatRename == b.isCatRename &&
           a.isCastleRename == b.isCastleRename && a.isBlackScreen == b.isBlackScreen;
  }
};

}  // namespace game
