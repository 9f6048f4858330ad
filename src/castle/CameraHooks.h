// What the castle camera asks of the story player and the characters, which sit above the
// castle: they fill the slots in when they wake; with a slot empty a call does the harmless
// thing and logs once.
#pragma once

#include <functional>

namespace engine {
class Transform;
}

namespace game {

class CameraHooks {
 public:
  using IsPlotFinishFn = std::function<bool()>;
  using FinishStepFn = std::function<void()>;
  using FindRoleFn = std::function<engine::Transform*(int roleType)>;

  // Whether no story runs (player input goes through); true with no story player.
  static void SetIsPlotFinish(IsPlotFinishFn fn);
  static bool IsPlotFinish();
  // Whether a story step is playing (the flat camera's input guard); false with no story player.
  static void SetIsPlotStepRunning(IsPlotFinishFn fn);
  static bool IsPlotStepRunning();
  // A controlled zoom ended (the story's camera step may finish).
  static void SetPlotCameraFinishStep(FinishStepFn fn);
  static void PlotCameraFinishStep();
  // A building move ended.
  static void SetBuildMoveFinish(FinishStepFn fn);
  static void BuildMoveFinish();
  // The character of that role type, or null.
  static void SetFindRole(FindRoleFn fn);
  static engine::Transform* FindRole(int roleType);

  static void Reset();

 private:
  static void LogMissing(bool& logged, const char* what);

  static inline IsPlotFinishFn isPlotFinish_;
  static inline IsPlotFinishFn isPlotStepRunning_;
  static inline FinishStepFn plotCameraFinishStep_;
  static inline FinishStepFn buildMoveFinish_;
  static inline FindRoleFn findRole_;
  static inline bool loggedPlot_ = false;
  static inline bool loggedStep_ = false;
  static inline bool loggedRunning_ = false;
  static inline bool loggedBuild_ = false;
  static inline bool loggedRole_ = false;
};

}  // namespace game
