// What the castle's characters tell the story: a character ended the role script a story step
// gave it. The story's character manager (PlotRoleAniManager) registers itself when it wakes.
#pragma once

#include <cstdint>

#include "core/hooks/RegisteredHook.h"

namespace game {

class RoleScripts : public RegisteredHook<RoleScripts> {
 public:
  static constexpr const char* kHookName = "RoleScripts";

  virtual ~RoleScripts() = default;

  virtual void PlotScriptFinished(int32_t plotStep) = 0;
};

}  // namespace game
