// Test helper: what the board's render side let a player see and hear, read from the real
// back-ends: the effect copies the pools handed out and took back, the clips the audio log
// played, and the tweens and sequences registered with the frame loop.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "tween/Tween.h"

namespace testing_support {

// Looks once a frame (after the frame's updates and routines) and once more when asked, so an
// effect shown for less than the time between two questions is still reported. One recorder
// looks at a time: the newest.
class RenderRecorder {
 public:
  // Starts from what is there now: earlier effects, sounds and tweens are not reported.
  RenderRecorder();
  ~RenderRecorder();
  RenderRecorder(const RenderRecorder&) = delete;
  RenderRecorder& operator=(const RenderRecorder&) = delete;

  // Forgets what was seen so far and starts again from what is there now.
  void Restart();

  // What happened since the last call, one line each; frame by frame, and within a frame
  // grouped in this order:
  //   effect <id> <parent> (x, y, z)[ inactive]   a copy handed out; parent "-" for the pool's
  //                                               own holder, position in world units
  //   sound "<clip>"                              a play or one-shot
  //   tween <target> <duration> / sequence       registered with the frame loop; the
  //                                               duration as made (a speed when speed-based)
  //   return <id>                                 a copy back in its pool
  std::vector<std::string> Take();

  // The copy most recently handed out by pool `id` that is still out, or null.
  static engine::GameObject* LastOut(int id);

 private:
  static void Sample();
  void Look();

  std::vector<std::string> pending_;
  std::map<int, std::set<const engine::GameObject*>> out_;
  std::size_t audioSeen_ = 0;
  // Held, so that a new tween never reuses the address of one already reported.
  std::set<tween::TweenPtr> tweensSeen_;
};

}  // namespace testing_support
