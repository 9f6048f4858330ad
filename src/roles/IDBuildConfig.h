// The build section of an idle step: kept for the authoring tool, idle play ignores it.
#pragma once

#include <cstdint>

#include <pugixml.hpp>

namespace game {

struct IDBuildConfig {
  bool isSet = false;
  pugi::xml_node buildElem;
  int32_t roomID = 0;
  int32_t itemID = 0;
  int32_t stageID = 0;

  friend bool operator==(const IDBuildConfig& a, const IDBuildConfig& b) {
    return a.isSet == b.isSet && a.roomID == b.roomID && a.itemID == b.itemID && a.stageID == b.stageID;
  }
};

}  // namespace game
