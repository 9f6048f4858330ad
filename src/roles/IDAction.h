// One step of an idle action: its time (kept for the authoring tool) and six sections, each
// taking part only when it is set.
#pragma once

#include <pugixml.hpp>

#include "roles/IDAudioConfig.h"
#include "roles/IDBuildConfig.h"
#include "roles/IDConversationConfig.h"
#include "roles/IDDelayConfig.h"
#include "roles/IDOtherConfig.h"
#include "roles/IDRoleConfig.h"

namespace game {

struct IDAction {
  // -1: no time. Idle play does not use it: a step lasts until its parts have ended.
  float tm = -1.0f;
  IDRoleConfig roleConfig;
  IDDelayConfig delayConfig;
  IDConversationConfig convConfig;
  IDBuildConfig buildConfig;
  IDAudioConfig audioConfig;
  IDOtherConfig otherConfig;
  pugi::xml_node actionElem;

  friend bool operator==(const IDAction& a, const IDAction& b) {
    return a.tm == b.tm && a.roleConfig == b.roleConfig && a.delayConfig == b.delayConfig &&
           a.convConfig == b.convConfig && a.buildConfig == b.buildConfig && a.audioConfig == b.audioConfig &&
           a.otherConfig == b.otherConfig;
  }
};

}  // namespace game
