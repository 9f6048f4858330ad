// What the castle camera tells the story: a controlled zoom ended, so the story's camera step
// may finish. The story's camera manager (PlotCameraManager) registers itself when it wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class StoryCamera : public RegisteredHook<StoryCamera> {
 public:
  static constexpr const char* kHookName = "StoryCamera";

  virtual ~StoryCamera() = default;

  virtual void PlotCameraFinishStep() = 0;
};

}  // namespace game
