// What the task model asks of the story player, which sits above progression: the story player
// fills the slot in when it wakes; with none filled in a call does nothing and logs once.
#pragma once

#include <cstdint>
#include <functional>

namespace game {

class StoryHooks {
 public:
  // Start task taskID's story step taskStep (-1: the whole task) after delayTime seconds,
  // hiding the castle buttons when isHideBtn.
  using DelayStartPlotFn =
      std::function<void(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn)>;

  static void SetDelayStartPlot(DelayStartPlotFn fn);
  static void DelayStartPlot(int32_t taskID, int32_t taskStep, float delayTime, bool isHideBtn);
  // Forgets the slot (a fresh scene, in tests).
  static void Reset();

 private:
  static inline DelayStartPlotFn delayStartPlot_;
  static inline bool loggedMissing_ = false;
};

}  // namespace game
