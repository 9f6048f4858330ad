// A timed step of the board: runs once its own clock has passed a number of seconds.
#pragma once

#include <functional>

namespace game {

// The clock starts at 0 and is compared before each frame's time is added, so a step of t seconds
// runs on the first game-scene frame on which more than t seconds have gathered, and a step of 0
// on the second. It stops with the game's pause. Without a frame loop nothing is scheduled.
class BoardStep {
 public:
  static void After(float seconds, std::function<void()> action);
};

}  // namespace game
