// A flat (not isometric) castle camera: the same drag, glide, pinch and controlled moves,
// kept inside a rectangle around the scene's "Land" object.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
// Declares a camera component whose drag, glide, zoom and controlled moves share one set of state
// fields. Callers start a controlled move with MoveTo and can break it off with StopMove; the rest
// is driven by Awake and Update.
class Camera;
}

namespace game {

class Camera2DManager : public engine::Component {
 public:
  // Static, so all instances share the pan speeds. AdjustSpeed rewrites them from the current
  // size; 30 and 16 are the values for size 8.
  static inline float PanSpeedX = 30;
  static inline float PanSpeedY = 16;
  static constexpr float ZoomSpeedTouch = 0.01f;
  static constexpr float ZoomSpeedMouse = 0.5f;
  // Field-of-view range, used when the camera is not orthographic.
  static constexpr float ZoomBounds[2] = {10, 85};

  engine::Handle<engine::Camera> cam;
  engine::Vector3 mapStartPos;
  bool panActive = false;
  int panFingerId = 0;
  engine::Vector3 lastPanPosition;
  engine::Vector3 dragStartPosition;
  engine::Vector3 dragEndPosition;
  // Seconds the current drag has lasted. EndDrag divides by it, and 0 means no glide.
  float dragTM = 0;
  engine::Vector3 dragDis;
  // Glide distance per frame, not per second.
  float dragSpeedX = 0;
  float dragSpeedY = 0;
  bool delayMoveX = false;
  bool delayMoveY = false;
  float slowDown = 0;
  float perSlowDown = 0.01f;
  bool zoomActive = false;
  // Valid for comparison while zoomActive is set by a running pinch.
  engine::Vector2 lastZoomPositions[2];
  bool xControlMove = false;
  bool yControlMove = false;
  engine::Vector3 targetPos;
  // Units per second, unlike the drag speeds.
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

  void MoveTo(float x, float y, float z, float moveTime, float scale, float scaleTime,
              bool underControl);
  void StopMove();
  void AdjustSpeed();

 protected:
  void Awake() override;
  void Update() override;

 private:
  float Size() const;
  bool InputBlocked() const;
  static bool PointerOverUI();
  static bool JudgeClickOnUI();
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
  engine::Vector3 Clamped(engine::Vector3 p) const;
};

}  // namespace game
