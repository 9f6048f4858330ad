// One step of a castle story: its time and up to six sections.
#pragma once

#include <pugixml.hpp>

#include "chapter/CDAudioConfig.h"
#include "chapter/CDBuildConfig.h"
#include "chapter/CDCameraConfig.h"
#include "chapter/CDConversationConfig.h"
#include "chapter/CDOtherConfig.h"
#include "chapter/CDRoleConfig.h"

namespace game {

struct CDAction {
  // Above -1: the step ends that many seconds after it starts; -1: when its parts have ended.
  float tm = -1.0f;
  CDCameraConfig camConfig;
  CDRoleConfig roleConfig;
  CDConversationConfig convConfig;
  CDBuildConfig buildConfig;
  CDAudioConfig audioConfig;
  CDOtherConfig otherConfig;
  pugi::xml_node actionElem;

  // A new empty step as the story tools make it: time -1, camera time 0.5, nothing set.
  static CDAction CreateAction() {
    CDAction action;
    action.camConfig.tm = 0.5f;
    return action;
  }

  friend bool operator==(const CDAction& a, const CDAction& b) {
    return a.tm == b.tm && a.camConfig == b.camConfig && a.roleConfig == b.roleConfig &&
           a.convConfig == b.convConfig && a.buildConfig == b.buildConfig &&
           a.audioConfig == b.audioConfig && a.otherConfig == b.otherConfig;
  }
};

}  // namespace game
