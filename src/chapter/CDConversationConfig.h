// The conversation section of a story step: the lines spoken, in order.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace game {

struct CDConversationConfig {
  bool isSet = false;
  pugi::xml_node convElem;
  // Each "<mark><text key>|<speaker-name key>|<speaker>|<expression>|<side>"; an empty one ends
  // the conversation there.
  std::vector<std::string> convList;

  friend bool operator==(const CDConversationConfig& a, const CDConversationConfig& b) {
    return a.isSet == b.isSet && a.convList == b.convList;
  }
};

}  // namespace game
