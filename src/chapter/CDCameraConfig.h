// The camera section of a story step: follow a character, or move to a place and size.
#pragma once

#include <pugixml.hpp>

#include "core/types/RoleType.h"
#include "engine/math/Vector3.h"

namespace game {

struct CDCameraConfig {
  bool isSet = false;
  engine::Vector3 pos;
  float size = 0.0f;
  float tm = 0.0f;
  bool isFollow = false;
  RoleType followRole = RoleType::Brena;
  pugi::xml_node camElem;  // where it was read from; none when made in code

  // Same content; the element it came from does not count.
  friend bool operator==(const CDCameraConfig& a, const CDCameraConfig& b) {
    return a.isSet == b.isSet && a.pos == b.pos && a.size == b.size && a.tm == b.tm &&
           a.isFollow == b.isFollow && a.followRole == b.followRole;
  }
};

}  // namespace game
