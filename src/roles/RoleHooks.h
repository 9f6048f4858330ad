// What the castle characters ask of the story player, which sits above them: the story fills
// the slots in when it wakes; with a slot empty a call does the harmless thing and logs once.
#pragma once

#include <cstdint>
#include <functional>

#include "core/RoleType.h"

namespace game {

class RoleHooks {
 public:
  using FlagFn = std::function<bool()>;
  using StepFn = std::function<void(int32_t plotStep)>;

  // Whether no story plays; true with no story player.
  static void SetIsPlotFinish(FlagFn fn);
  static bool IsPlotFinish();
  // Whether the story's running step has finished; true with no story player.
  static void SetIsStepFinished(FlagFn fn);
  static bool IsStepFinished();
  // A character ended the role script a story step gave it.
  static void SetPlotScriptFinished(StepFn fn);
  static void PlotScriptFinished(int32_t plotStep);

  static void Reset();

 private:
  static void LogMissing(bool& logged, const char* what);

  static inline FlagFn isPlotFinish_;
  static inline FlagFn isStepFinished_;
  static inline StepFn plotScriptFinished_;
  static inline bool loggedPlot_ = false;
  static inline bool loggedStep_ = false;
  static inline bool loggedScript_ = false;
};

}  // namespace game
