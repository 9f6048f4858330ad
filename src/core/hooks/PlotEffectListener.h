// What the sound service tells the story: a sound effect a story step waits on has played out.
// The story's music manager (PlotMusicManager) registers itself when it wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class PlotEffectListener : public RegisteredHook<PlotEffectListener> {
 public:
  static constexpr const char* kHookName = "PlotEffectListener";

  virtual ~PlotEffectListener() = default;

  virtual void PlotEffectFinished() = 0;
};

}  // namespace game
