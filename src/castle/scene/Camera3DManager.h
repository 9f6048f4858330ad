// The castle camera: drag and glide along the isometric view, pinch and wheel zoom with the
// spring-back, push-back at the limits, story moves and zooms, and the saved position.
#pragma once

#include "castle/scene/CastleCameraBase.h"
#include "engine/math/Vector3.h"

namespace game {

class Camera3DManager : public CastleCameraBase {
 public:
  // The land is turned 30 degrees about x and -45 about y; screen moves follow that view.
  static constexpr float kCos45 = 0.70710677f;
  static constexpr float kCos30 = 0.86602545f;

  engine::Vector3 camStartPosition;
  bool zControlMove = false;
  float underControlSpeedZ = 0;
  bool underTutorialControl = false;
  bool isUnderCinemaControl = false;

  void MoveTo(float x, float y, float z, float moveTime, float scale, bool underControl);
  void ScaleTo(float scaleIndex, float scaleTime);
  void FinishTutorialScale() { underTutorialControl = false; }
  void UnderCinemaControl() { isUnderCinemaControl = true; }
  void ReleaseCinemaControl();
  void StopMove();
  void RestoreDelayMove();
  // Brings a camera placed outside its limits back inside at once, where the push-back would
  // take it over the next frames: a scene opening on a place saved for another screen, or on
  // the place a new record holds, shows the castle rather than the sky above it.
  void SettleInsideLimits();

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  bool InputBlocked() const override;
  bool JudgeClickOnUI() const override;
  void PanCamera(engine::Vector3 p) override;
  void HandleDelayMove() override;

 private:
  bool OutOfLimit() const;
  void ControlMoveStep();
  void ControlScaleStep();
  // One push-back step; false when the camera needed none.
  bool HandleDelayMoveBack();
};

}  // namespace game
