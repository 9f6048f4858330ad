// The role section of a story step: the characters acting in it, each with its script.
#pragma once

#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/types/RoleType.h"
#include "chapter/CDRoleAnim.h"

namespace game {

struct CDRoleConfig {
  bool isSet = false;
  // In the order the characters were added, which is the order they are written back.
  std::vector<std::pair<RoleType, CDRoleAnim>> roles;
  pugi::xml_node roleElem;

  // The character's script, or null when it does not act here.
  const CDRoleAnim* Find(RoleType role) const {
    for (const auto& [type, script] : roles) {
      if (type == role) return &script;
    }
    return nullptr;
  }

  friend bool operator==(const CDRoleConfig& a, const CDRoleConfig& b) {
    return a.isSet == b.isSet && a.roles == b.roles;
  }
};

}  // namespace game
