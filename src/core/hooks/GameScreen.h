// The game scene's display as a scene change sees it: a switch away from the game scene tears
// it down. The display registers itself when it wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class GameScreen : public RegisteredHook<GameScreen> {
 public:
  static constexpr const char* kHookName = "GameScreen";

  virtual ~GameScreen() = default;

  // Destroys the display.
  virtual void TearDownScreen() = 0;
};

}  // namespace game
