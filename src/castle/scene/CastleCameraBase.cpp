// Drag, pinch, wheel and spring-back shared by the castle cameras.
#include "castle/scene/CastleCameraBase.h"

#include <algorithm>
#include <cmath>

#include "castle/scene/CameraControl.h"
#include "castle/scene/CameraMoveLimitManager.h"
#include "core/config/GeneralConfig.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

int Sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

engine::Vector3 ToScreen3(engine::Vector2 p) { return {p.x, p.y, 0}; }

}  // namespace

// With a step of 0.03, a speed of 0.05 along a positive drag goes to 0.02, then to -0.01; the
// signs now differ, so the next call returns 0 and the glide is over.
float CastleCameraBase::SlowedSpeed(float speed, float dragDirection, float step) {
  const int s = Sign(speed);
  if (s != 0 && s == Sign(dragDirection)) return speed - static_cast<float>(s) * step;
  return 0;
}

// The step that would overshoot lands exactly on the target: from 9 toward 10 at speed 30 with dt
// 0.05, 10.5 becomes 10. The flag stays set on that call and clears on the next one. A zero speed,
// or one pointing away from the target, clears it without moving.
void CastleCameraBase::StepAxis(bool& flag, float& pos, float speed, float target, float dt) {
  if (!flag) return;
  if (speed > 0 && pos < target) {
    pos = pos + speed * dt >= target ? target : pos + speed * dt;
  } else if (speed < 0 && pos > target) {
    pos = pos + speed * dt <= target ? target : pos + speed * dt;
  } else {
    flag = false;
  }
}

float CastleCameraBase::Size() const {
  return cam.get() != nullptr ? cam->orthographicSize() : GeneralConfig::StartCameraSize;
}

void CastleCameraBase::SetSize(float size) {
  if (cam.get() != nullptr) cam->SetOrthographicSize(size);
}

bool CastleCameraBase::PointerOverUI() {
  engine::EventSystem* events = engine::EventSystem::current();
  return events != nullptr && events->IsPointerOverGameObject();
}

// Scales with the zoom: size 8 gives 30 and 16, size 4 gives 15 and 8. The pan speeds are static,
// so a change here reaches every castle camera, while perSlowDown belongs to this one.
void CastleCameraBase::AdjustSpeed() {
  const float s = Size();
  PanSpeedX = s / 8 * 30;
  PanSpeedY = s / 8 * 16;
  perSlowDown = s / 8 * GeneralConfig::CameraSlowDownSpeed;
}

void CastleCameraBase::SyncCameraSize() {
  // ZoomCamera and HandleScaleBack record the size they set, so only a change made elsewhere gets
  // past this check.
  if (Size() == lastCameraSize) return;
  if (CameraControl* control = CameraControl::Instance()) control->SetAllCameraSize(Size());
  lastCameraSize = Size();
}

void CastleCameraBase::StartDrag(engine::Vector3 position, int fingerId) {
  lastPanPosition = dragStartPosition = position;
  panFingerId = fingerId;
  panActive = true;
  // A new press stops a glide still running from the last drag.
  delayMoveX = delayMoveY = false;
  slowDown = 0;
  dragTM = 0;
}

// Needs a camera. Start minus end makes the glide run against the pointer's movement. At size 8, a
// drag of 0.2 of the screen in 0.5 s gives 0.2 * (8 * 0.125 / 0.5) = 0.4, before the cap.
void CastleCameraBase::EndDrag(engine::Vector3 endPosition) {
  delayMoveX = delayMoveY = true;
  dragDis = cam->ScreenToViewportPoint(dragStartPosition - endPosition);
  // A drag released in the frame it began has no duration and no glide.
  const float perSecond = dragTM > 0 ? Size() * 0.125f / dragTM : 0.0f;
  const float maxX = GeneralConfig::DragSpeed;
  // The vertical cap keeps the pan speeds' 16 to 30 ratio.
  const float maxY = GeneralConfig::DragSpeed / PanSpeedX * PanSpeedY;
  dragSpeedX = std::clamp(dragDis.x * perSecond, -maxX, maxX);
  dragSpeedY = std::clamp(dragDis.y * perSecond, -maxY, maxY);
}

// With a mouse the glide steps even while input is blocked; on a touch screen HandleTouch returns
// before reaching it.
void CastleCameraBase::HandlePlayerInput() {
  if (engine::Input::touchSupported()) {
    HandleTouch();
  } else {
    HandleMouse();
    HandleDelayMove();
  }
}

void CastleCameraBase::HandleTouch() {
  if (InputBlocked() || PointerOverUI()) return;
  const int count = engine::Input::touchCount();
  if (count == 2) {
    if (JudgeClickOnUI()) return;
    // A second finger ends a drag without a glide.
    panActive = false;
    const engine::Vector2 a = engine::Input::GetTouch(0).position;
    const engine::Vector2 b = engine::Input::GetTouch(1).position;
    // The first two-finger frame only records positions, since there is no earlier distance to
    // compare with. Later, spreading from 200 to 250 pixels shrinks the size by 50 * 0.01 = 0.5.
    if (zoomActive) {
      ZoomCamera((a - b).magnitude() - (lastZoomPositions[0] - lastZoomPositions[1]).magnitude(),
                 ZoomSpeedTouch);
    }
    lastZoomPositions[0] = a;
    lastZoomPositions[1] = b;
    zoomActive = true;
  } else if (count == 1) {
    if (JudgeClickOnUI()) return;
    zoomActive = false;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      StartDrag(ToScreen3(touch.position), touch.fingerId);
    } else if (touch.fingerId == panFingerId && touch.phase == engine::TouchPhase::Moved) {
      PanCamera(ToScreen3(touch.position));
    }
    // Time spent holding still counts too, so a pause before release weakens the glide.
    if (panActive) dragTM += engine::Time::deltaTime();
  } else {
    // Three or more fingers also end up here and end the drag.
    if (panActive) {
      slowDown = 0;
      EndDrag(lastPanPosition);
    }
    HandleDelayMove();
    panActive = zoomActive = false;
  }
}

void CastleCameraBase::HandleMouse() {
  if (InputBlocked()) return;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0) && !PointerOverUI()) {
    StartDrag(mouse, panFingerId);
  } else if (engine::Input::GetMouseButtonUp(0) && !PointerOverUI() && panActive) {
    // Only a drag that began on the castle glides: a press that began on a panel which closed
    // under the pointer is no drag.
    dragEndPosition = mouse;
    // Cleared before the timer below, so the release frame adds no time.
    panActive = false;
    EndDrag(mouse);
  } else if (engine::Input::GetMouseButton(0) && !PointerOverUI()) {
    PanCamera(mouse);
  }
  if (panActive) dragTM += engine::Time::deltaTime();
  // ZoomCamera refuses to work without this flag, and HandleScaleBack waits while it is set, so it
  // is raised just for this call.
  zoomActive = true;
  ZoomCamera(engine::Input::mouseScrollDelta().y * kScrollWheelAxisPerNotch, ZoomSpeedMouse);
  zoomActive = false;
}

// A positive offset zooms in, by a smaller size or a narrower field of view.
void CastleCameraBase::ZoomCamera(float offset, float speed) {
  if (offset == 0 || !zoomActive || PointerOverUI()) return;
  if (cam->orthographic()) {
    float size = std::max(cam->orthographicSize() - offset * speed, 0.1f);
    size = std::clamp(size, GeneralConfig::MinCameraSize, GeneralConfig::MaxCameraSize);
    SetSize(size);
    lastCameraSize = size;
    // Drag speeds and the move rectangle both depend on the size, so they follow each orthographic
    // zoom.
    AdjustSpeed();
    CameraMoveLimitManager::DealCameraMoveLimit(size);
  } else {
    cam->SetFieldOfView(
        std::clamp(cam->fieldOfView() - offset * speed, ZoomBounds[0], ZoomBounds[1]));
  }
}

// Within 0.5 of either size limit, each call moves the size 0.1 back inward, so the pace follows
// the number of calls, not elapsed time.
void CastleCameraBase::HandleScaleBack() {
  if (cam.get() == nullptr || zoomActive) return;
  float size = Size();
  if (size > GeneralConfig::MaxCameraSize - 0.5f) {
    size -= 0.1f;
  } else if (size < GeneralConfig::MinCameraSize + 0.5f) {
    size += 0.1f;
  }
  SetSize(size);
  lastCameraSize = size;
  CameraMoveLimitManager::DealCameraMoveLimit(size);
}

}  // namespace game
