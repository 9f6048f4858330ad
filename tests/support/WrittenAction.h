// Test helper: a story action as a chapter file gives it back. A section that is not set is not
// written, so what it held does not come back.
#pragma once

#include "chapter/CDAction.h"

namespace testing_support {

inline game::CDAction AsWritten(game::CDAction action) {
  if (!action.camConfig.isSet) action.camConfig = {};
  if (!action.roleConfig.isSet) action.roleConfig = {};
  if (!action.convConfig.isSet) action.convConfig = {};
  if (!action.buildConfig.isSet) action.buildConfig = {};
  if (!action.otherConfig.isSet) action.otherConfig = {};
  if (!action.audioConfig.isSet) action.audioConfig = {};
  return action;
}

}  // namespace testing_support
