// The delay section of an idle step: a pause of its own in the step.
#pragma once

#include <pugixml.hpp>

namespace game {

struct IDDelayConfig {
  bool isSet = false;
  float delayTime = 0.0f;
  pugi::xml_node delayElem;

  friend bool operator==(const IDDelayConfig& a, const IDDelayConfig& b) {
    return a.isSet == b.isSet && a.delayTime == b.delayTime;
  }
};

}  // namespace game
