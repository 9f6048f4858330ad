// What the castle's isometric and flat cameras share: the one-finger or mouse drag, the pinch
// and wheel zoom, the glide's speeds and slow-down, the spring-back and the controlled-move
// step. Each camera says how a drag moves it and when input is held back.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace game {

class CastleCameraBase : public engine::Component {
 public:
  // "Mouse ScrollWheel" axis value of one wheel notch.
  static constexpr float kScrollWheelAxisPerNotch = 0.1f;

  static inline float PanSpeedX = 30;
  static inline float PanSpeedY = 16;
  static constexpr float ZoomSpeedTouch = 0.01f;
  static constexpr float ZoomSpeedMouse = 0.5f;
  static constexpr float ZoomBounds[2] = {10, 85};

  engine::Handle<engine::Camera> cam;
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
  engine::Vector3 targetPos;
  float underControlSpeedX = 0;
  float underControlSpeedY = 0;
  float controlMoveTime = 0;
  bool controlScale = false;
  float controlScaleIndex = 0;
  float controlScaleTime = 0;
  float controlScaleSpeed = 0;
  float lastCameraSize = 0;
  bool underBuildControl = false;
  bool isUnderPlot = false;

  void AdjustSpeed();

  // One glide axis: slows down while the speed keeps the drag's direction; a reduction that
  // crosses zero still moves once with the small opposite speed.
  static float SlowedSpeed(float speed, float dragDirection, float step);

 protected:
  // Player input is held back (a story, an open panel).
  virtual bool InputBlocked() const = 0;
  // The first touch is over an interface element.
  virtual bool JudgeClickOnUI() const = 0;
  virtual void PanCamera(engine::Vector3 p) = 0;
  virtual void HandleDelayMove() = 0;

  float Size() const;
  void SetSize(float size);
  static bool PointerOverUI();
  // Tells the facade when the size changed since the last frame.
  void SyncCameraSize();
  // Touch on a touch screen, otherwise the mouse followed by one glide step.
  void HandlePlayerInput();
  void HandleTouch();
  void HandleMouse();
  void ZoomCamera(float offset, float speed);
  void HandleScaleBack();
  // One controlled-move axis: toward the target, stopping on it; clears the flag once there.
  static void StepAxis(bool& flag, float& pos, float speed, float target, float dt);

 private:
  void StartDrag(engine::Vector3 position, int fingerId);
  void EndDrag(engine::Vector3 endPosition);
};

}  // namespace game
