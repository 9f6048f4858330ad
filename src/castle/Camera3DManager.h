// The castle camera: one-finger or mouse drag, the glide after a release, pinch and wheel
// zoom with the spring-back, push-back at the limits, story moves and zooms, and the saved
// position.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
}

namespace game {

class Camera3DManager : public engine::Component {
 public:
  // The land is turned 30 degrees about x and -45 about y; screen moves follow that view.
  static constexpr float kCos45 = 0.70710677f;
  static constexpr float kCos30 = 0.86602545f;
  // "Mouse ScrollWheel" axis value of one wheel notch.
  static constexpr float kScrollWheelAxisPerNotch = 0.1f;

  static inline float PanSpeedX = 30;
  static inline float PanSpeedY = 16;
  static constexpr float ZoomSpeedTouch = 0.01f;
  static constexpr float ZoomSpeedMouse = 0.5f;
  static constexpr float ZoomBounds[2] = {10, 85};

  engine::Handle<engine::Camera> cam;
  engine::Vector3 camStartPosition;
  bool panActive = false;
  int panFingerId = 0;
  engine::Vector3 lastPanPosition;
  engine::Vector3 dragStartPosition;
  engine::Vector3 dragEndPosition;
  float dragTM = 0;
  engine::Vector3 dragDis;
  float dragSpeedX = 0;
  float dragSpeedY = 0;
  bool delayMoveX = false;
  bool delayMoveY = false;
  float slowDown = 0;
  float perSlowDown = 0.01f;
  bool zoomActive = false;
  engine::Vector2 lastZoomPositions[2];
  bool xControlMove = false;
  bool yControlMove = false;
  bool zControlMove = false;
  engine::Vector3 targetPos;
  float underControlSpeedX = 0;
  float underControlSpeedY = 0;
  float underControlSpeedZ = 0;
  float controlMoveTime = 0;
  bool controlScale = false;
  float controlScaleIndex = 0;
  float controlScaleTime = 0;
  float controlScaleSpeed = 0;
  float lastCameraSize = 0;
  bool underBuildControl = false;
  bool underTutorialControl = false;
  bool isUnderPlot = false;
  bool isUnderCinemaControl = false;

  void MoveTo(float x, float y, float z, float moveTime, float scale, bool underControl);
  void ScaleTo(float scaleIndex, float scaleTime);
  void FinishTutorialScale() { underTutorialControl = false; }
  void UnderCinemaControl() { isUnderCinemaControl = true; }
  void ReleaseCinemaControl();
  void StopMove();
  void RestoreDelayMove();
  void AdjustSpeed();

  // One glide axis: slows down while the speed keeps the drag's direction; a reduction that
  // crosses zero still moves once with the small opposite speed. Shared with the flat camera.
  static float SlowedSpeed(float speed, float dragDirection, float step);
  // Glide speeds into +-DragSpeed on x and the same scaled by PanSpeedY / PanSpeedX on y.
  static void DealDragSpeed(float& speedX, float& speedY, float panSpeedX, float panSpeedY);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  float Size() const;
  void SetSize(float size);
  bool OutOfLimit() const;
  static bool PointerOverUI();
  void StartDrag(engine::Vector3 position, int fingerId);
  void EndDrag(engine::Vector3 endPosition);
  void HandleTouch();
  void HandleMouse();
  void PanCamera(engine::Vector3 p);
  void ZoomCamera(float offset, float speed);
  void HandleDelayMove();
  void ControlMoveStep();
  void ControlScaleStep();
  void HandleDelayMoveBack();
  void HandleScaleBack();
};

}  // namespace game
