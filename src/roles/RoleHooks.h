// What the castle characters tell the story player, which sits above them: the story fills the
// slot in when it wakes; with it empty a call logs once. Whether a story plays is core/StoryState.
#pragma once

#include <cstdint>
#include <functional>

#include "core/types/RoleType.h"

namespace game {

class RoleHooks {
 public:
  using StepFn = std::function<void(int32_t plotStep)>;

  // A character ended the role script a story step gave it.
  static void SetPlotScriptFinished(StepFn fn);
  static void PlotScriptFinished(int32_t plotStep);

  static void Reset();

 private:
  static void LogMissing(bool& logged, const char* what);

  static inline StepFn plotScriptFinished_;
  static inline bool loggedScript_ = false;
};

}  // namespace game
