// One idle action of the idle-action script: its owner, the task window in which it may be
// drawn and its steps.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/types/RoleType.h"
#include "roles/IDAction.h"

namespace game {

struct IDInfo {
  // Stage and task joined by '-' ("2-5"); parsed when eligibility is tested.
  std::string startTask;
  std::string endTask;
  // The character whose idle routine plays it.
  RoleType roleType = RoleType::Brena;
  std::vector<IDAction> actions;
  pugi::xml_node actionElem;

  friend bool operator==(const IDInfo& a, const IDInfo& b) {
    return a.startTask == b.startTask && a.endTask == b.endTask && a.roleType == b.roleType &&
           a.actions == b.actions;
  }
};

}  // namespace game
