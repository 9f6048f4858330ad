// What the stage reward screen tells the story's end-of-chapter step: the reward was shown. The
// chapter end's story manager (PlotFinishStageManager) registers itself when it wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class ChapterEnd : public RegisteredHook<ChapterEnd> {
 public:
  static constexpr const char* kHookName = "ChapterEnd";

  virtual ~ChapterEnd() = default;

  // The end-of-chapter step's report; passed on only the first time per step.
  virtual void FinishStageStep() = 0;
};

}  // namespace game
