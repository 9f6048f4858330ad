// What the castle camera tells the story player and asks of the characters, which sit above
// the castle: they fill the slots in when they wake; with a slot empty a call does the harmless
// thing and logs once. Whether a story plays is core/StoryState.
#pragma once

#include <functional>

namespace engine {
class Transform;
}

namespace game {

class CameraHooks {
 public:
  using FinishStepFn = std::function<void()>;
  using FindRoleFn = std::function<engine::Transform*(int roleType)>;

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

  static inline FinishStepFn plotCameraFinishStep_;
  static inline FinishStepFn buildMoveFinish_;
  static inline FindRoleFn findRole_;
  static inline bool loggedStep_ = false;
  static inline bool loggedBuild_ = false;
  static inline bool loggedRole_ = false;
};

}  // namespace game
