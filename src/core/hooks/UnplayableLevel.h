// What the level controller asks of the level screens when a level cannot be played: take the
// player away and say why. The game scene's layout registers the answer with its templates.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class UnplayableLevel : public RegisteredHook<UnplayableLevel> {
 public:
  static constexpr const char* kHookName = "UnplayableLevel";

  virtual ~UnplayableLevel() = default;

  virtual void LeaveUnplayableLevel() = 0;
};

}  // namespace game
