// The flat castle camera's per-frame work.
#include "castle/Camera2DManager.h"

#include <algorithm>
#include <cmath>

#include "castle/Camera3DManager.h"
#include "castle/CameraControl.h"
#include "castle/CameraHooks.h"
#include "castle/CameraMoveLimitManager.h"
#include "core/GeneralConfig.h"
#include "core/GlobalVariables.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

// Moves and zooms a camera over a flat map, one step per Update. A move started by MoveTo comes
// first, then its zoom, and player input is read when neither is running. Input passes from
// HandleTouch or HandleMouse through StartDrag, PanCamera and EndDrag, which leaves a speed for
// HandleDelayMove to glide on. HandleDelayMoveBack and HandleScaleBack then ease the view away
// from its limits. The steps share panActive, zoomActive and the delayMove flags, so the order in
// which these are set decides which step acts in a frame.
engine::Vector3 ToScreen3(engine::Vector2 p) { return {p.x, p.y, 0}; }

}  // namespace

// The size must be set before DealCameraMoveLimit and AdjustSpeed, because both work from Size().
// Without a "Land" object mapStartPos keeps its default, and the limits are measured from there.
void Camera2DManager::Awake() {
  cam = GetComponent<engine::Camera>();
  if (cam.get() != nullptr) {
    cam->SetOrthographicSize(GeneralConfig::StartCameraSize);
    cam->SetFieldOfView(60);
  }
  lastCameraSize = GeneralConfig::StartCameraSize;
  CameraMoveLimitManager::DealCameraMoveLimit(Size());
  if (engine::GameObject* land = engine::GameObject::Find("Land")) {
    mapStartPos = land->transform().position();
  }
  AdjustSpeed();
}

float Camera2DManager::Size() const {
  return cam.get() != nullptr ? cam->orthographicSize() : GeneralConfig::StartCameraSize;
}

// Scales drag speed and glide braking with the view, so a drag covers the same share of the screen
// at each zoom level. Size 8 gives 30 and 16; size 4 gives 15 and 8.
void Camera2DManager::AdjustSpeed() {
  const float s = Size();
  PanSpeedX = s / 8 * 30;
  PanSpeedY = s / 8 * 16;
  perSlowDown = s / 8 * GeneralConfig::CameraSlowDownSpeed;
}

bool Camera2DManager::PointerOverUI() {
  engine::EventSystem* events = engine::EventSystem::current();
  return events != nullptr && events->IsPointerOverGameObject();
}

bool Camera2DManager::InputBlocked() const {
  return CameraHooks::IsPlotStepRunning() || GlobalVariables::UnderChangeItemControl;
}

// Tests the first finger against up to three canvases. A root that is not in the scene counts as
// not touched, and childCount is checked before GetChild(0) because the tutorial root may be
// empty.
bool Camera2DManager::JudgeClickOnUI() {
  if (engine::Input::touchCount() == 0) return false;
  const engine::Vector2 p = engine::Input::GetTouch(0).position;
  auto over = [&p](const engine::GameObject* owner) {
    if (owner == nullptr) return false;
    return CameraControl::IsPointerOverUIObject(owner->GetComponent<engine::Canvas>(), p.x, p.y);
  };
  if (over(engine::GameObject::Find("Dialogs"))) return true;
  if (over(engine::GameObject::Find("CastleSceneMainUI"))) return true;
  const engine::GameObject* tutorial = engine::GameObject::Find("TutorialManager(Clone)");
  return tutorial != nullptr && tutorial->transform().childCount() > 0 &&
         over(&tutorial->transform().GetChild(0)->gameObject());
}

// The limits are offsets from mapStartPos, not world coordinates. z passes through unchanged.
engine::Vector3 Camera2DManager::Clamped(engine::Vector3 p) const {
  p.x = std::clamp(p.x, mapStartPos.x + GeneralConfig::MinMoveDistanceX,
                   mapStartPos.x + GeneralConfig::MaxMoveDistanceX);
  p.y = std::clamp(p.y, mapStartPos.y + GeneralConfig::MinMoveDistanceY,
                   mapStartPos.y + GeneralConfig::MaxMoveDistanceY);
  return p;
}

void Camera2DManager::Update() {
  if (GlobalVariables::UnderChangeItemControl || cam.get() == nullptr) return;
  // Catches size changes that did not store lastCameraSize, such as those of ControlScaleStep, and
  // passes them to CameraControl. ZoomCamera and HandleScaleBack store it themselves, so their
  // changes do not come through here.
  if (Size() != lastCameraSize) {
    if (CameraControl* control = CameraControl::Instance()) control->SetAllCameraSize(Size());
    lastCameraSize = Size();
  }
  // A controlled move or zoom returns early, so input, glide and push-back wait until it ends. The
  // zoom that follows a move starts in the next frame.
  if (xControlMove || yControlMove) {
    ControlMoveStep();
    return;
  }
  if (controlScale) {
    ControlScaleStep();
    return;
  }
  if (engine::Input::touchSupported()) {
    HandleTouch();
  } else {
    HandleMouse();
    HandleDelayMove();
  }
  HandleDelayMoveBack();
  HandleScaleBack();
}

// Clearing the delayMove flags stops a glide that is still running, so a new touch catches the
// map.
void Camera2DManager::StartDrag(engine::Vector3 position, int fingerId) {
  lastPanPosition = dragStartPosition = position;
  panFingerId = fingerId;
  panActive = true;
  delayMoveX = delayMoveY = false;
  slowDown = 0;
  dragTM = 0;
}

// Start minus end, so the camera glides against the finger and the map follows it. At size 8, a
// drag over 0.25 of the screen in 0.5 s gives 0.25 * (8 * 0.125 / 0.5) = 0.5 units per frame
// before the limit. With dragTM at 0 the speed is 0, which avoids a division by zero.
void Camera2DManager::EndDrag(engine::Vector3 endPosition) {
  delayMoveX = delayMoveY = true;
  dragDis = cam->ScreenToViewportPoint(dragStartPosition - endPosition);
  const float perSecond = dragTM > 0 ? Size() * 0.125f / dragTM : 0.0f;
  dragSpeedX = dragDis.x * perSecond;
  dragSpeedY = dragDis.y * perSecond;
  Camera3DManager::DealDragSpeed(dragSpeedX, dragSpeedY, PanSpeedX, PanSpeedY);
}

void Camera2DManager::HandleTouch() {
  if (InputBlocked() || PointerOverUI()) return;
  const int count = engine::Input::touchCount();
  if (count == 2) {
    if (JudgeClickOnUI()) return;
    // Ends the pan without a glide. When one finger of a pinch lifts, the other cannot pan, since
    // PanCamera needs panActive and that returns with the next touch that begins.
    panActive = false;
    const engine::Vector2 a = engine::Input::GetTouch(0).position;
    const engine::Vector2 b = engine::Input::GetTouch(1).position;
    // The first frame of a pinch has no earlier distance to compare with, so it just records the
    // two positions.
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
    if (panActive) dragTM += engine::Time::deltaTime();
  } else {
    // Reached with no finger or with more than two. HandleDelayMove returns while panActive is
    // set, so the glide of a drag that ends here starts in the next frame.
    if (panActive) {
      slowDown = 0;
      EndDrag(lastPanPosition);
    }
    HandleDelayMove();
    panActive = zoomActive = false;
  }
}

void Camera2DManager::HandleMouse() {
  if (InputBlocked()) return;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0) && !PointerOverUI()) {
    StartDrag(mouse, panFingerId);
  } else if (engine::Input::GetMouseButtonUp(0) && !PointerOverUI()) {
    dragEndPosition = mouse;
    // Cleared before Update calls HandleDelayMove, so with the mouse the glide starts in the frame
    // of the release.
    panActive = false;
    EndDrag(mouse);
  } else if (engine::Input::GetMouseButton(0) && !PointerOverUI()) {
    PanCamera(mouse);
  }
  if (panActive) dragTM += engine::Time::deltaTime();
  // ZoomCamera refuses to work without zoomActive, and HandleScaleBack refuses to work with it, so
  // it is raised just for this call. One wheel notch changes the size by 0.1 * 0.5 = 0.05.
  zoomActive = true;
  ZoomCamera(engine::Input::mouseScrollDelta().y * Camera3DManager::kScrollWheelAxisPerNotch,
             ZoomSpeedMouse);
  zoomActive = false;
}

// Moves by the change since the last call, last minus current, so the map follows the pointer.
// With PanSpeedX at 30, a tenth of the screen moves the camera 3 units.
void Camera2DManager::PanCamera(engine::Vector3 p) {
  if (!panActive) return;
  const engine::Vector3 d = cam->ScreenToViewportPoint(lastPanPosition - p);
  engine::Vector3 pos = transform().position();
  pos.x += d.x * PanSpeedX;
  pos.y += d.y * PanSpeedY;
  transform().SetPosition(Clamped(pos));
  lastPanPosition = p;
}

// A positive offset zooms in by making the size smaller: fingers 100 pixels further apart take 1
// off it. Pan speeds and move limits depend on the size and are renewed here. A perspective camera
// changes its field of view within ZoomBounds instead.
void Camera2DManager::ZoomCamera(float offset, float speed) {
  if (offset == 0 || !zoomActive || PointerOverUI()) return;
  if (cam->orthographic()) {
    float size = std::max(cam->orthographicSize() - offset * speed, 0.1f);
    size = std::clamp(size, GeneralConfig::MinCameraSize, GeneralConfig::MaxCameraSize);
    cam->SetOrthographicSize(size);
    lastCameraSize = size;
    AdjustSpeed();
    CameraMoveLimitManager::DealCameraMoveLimit(size);
  } else {
    cam->SetFieldOfView(
        std::clamp(cam->fieldOfView() - offset * speed, ZoomBounds[0], ZoomBounds[1]));
  }
}

void Camera2DManager::HandleDelayMove() {
  if (!(delayMoveX || delayMoveY) || panActive || isUnderPlot) return;
  engine::Vector3 p = transform().position();
  // The braking step is proportional to the speed, so each frame takes off the same fraction and
  // the glide fades out smoothly.
  if (dragSpeedX != 0) slowDown = perSlowDown / GeneralConfig::DragSpeed * std::fabs(dragSpeedX);
  const float minX = mapStartPos.x + GeneralConfig::MinMoveDistanceX;
  const float maxX = mapStartPos.x + GeneralConfig::MaxMoveDistanceX;
  const float minY = mapStartPos.y + GeneralConfig::MinMoveDistanceY;
  const float maxY = mapStartPos.y + GeneralConfig::MaxMoveDistanceY;
  // Reaching or passing an edge clamps to it and ends that axis.
  auto axis = [this](bool& flag, float& pos, float& speed, float direction, float step, float lo,
                     float hi) {
    if (!flag) return;
    if (dragTM <= 0) {
      flag = false;
      return;
    }
    speed = Camera3DManager::SlowedSpeed(speed, direction, step);
    if (speed == 0) {
      flag = false;
      return;
    }
    pos += speed;
    if (pos >= hi || pos <= lo) {
      pos = std::clamp(pos, lo, hi);
      flag = false;
    }
  };
  axis(delayMoveX, p.x, dragSpeedX, dragDis.x, slowDown, minX, maxX);
  axis(delayMoveY, p.y, dragSpeedY, dragDis.y,
       perSlowDown / GeneralConfig::DragSpeed * std::fabs(dragSpeedY), minY, maxY);
  transform().SetPosition(p);
}

void Camera2DManager::HandleDelayMoveBack() {
  engine::Vector3 p = transform().position();
  if (!panActive && !delayMoveX) {
    if (p.x >= mapStartPos.x + GeneralConfig::MaxMoveDistanceX - 2) {
      p.x -= PanSpeedX * 0.01f;
    } else if (p.x <= mapStartPos.x + GeneralConfig::MinMoveDistanceX + 2) {
      p.x += PanSpeedX * 0.01f;
    }
  }
  if (!panActive && !delayMoveY) {
    if (p.y >= mapStartPos.y + GeneralConfig::MaxMoveDistanceY - 2) {
      p.y -= PanSpeedY * 0.01f;
    } else if (p.y <= mapStartPos.y + GeneralConfig::MinMoveDistanceY + 2) {
      p.y += PanSpeedY * 0.01f;
    }
  }
  transform().SetPosition(p);
}

void Camera2DManager::HandleScaleBack() {
  if (zoomActive) return;
  float size = Size();
  if (size > GeneralConfig::MaxCameraSize - 0.5f) {
    size -= 0.1f;
  } else if (size < GeneralConfig::MinCameraSize + 0.5f) {
    size += 0.1f;
  }
  cam->SetOrthographicSize(size);
  lastCameraSize = size;
  CameraMoveLimitManager::DealCameraMoveLimit(size);
}

// Both axes get the speed that brings them to the target at the same moment: 10 units in 2 s is 5
// per second. The move flags are set even for an immediate jump, so that the next ControlMoveStep
// still ends the move and calls the hook.
void Camera2DManager::MoveTo(float x, float y, float z, float moveTime, float scale,
                             float scaleTime, bool underControl) {
  (void)z;
  underBuildControl = underControl;
  xControlMove = yControlMove = true;
  controlScale = false;
  controlMoveTime = moveTime;
  controlScaleTime = scaleTime;
  controlScaleIndex = scale;
  const engine::Vector3 current = transform().position();
  targetPos = {x, y, current.z};
  if (moveTime > 0) {
    underControlSpeedX = (x - current.x) / moveTime;
    underControlSpeedY = (y - current.y) / moveTime;
  } else {
    // No duration: go there at once rather than dividing by zero.
    transform().SetPosition(targetPos);
    underControlSpeedX = underControlSpeedY = 0;
  }
  controlScaleSpeed = scaleTime > 0 ? (scale - Size()) / scaleTime : 0.0f;
}

void Camera2DManager::ControlMoveStep() {
  const float dt = engine::Time::deltaTime();
  engine::Vector3 p = transform().position();
  // An axis that would pass its target is put exactly on it, and its flag falls in the next frame.
  // From 9.8 at speed 5 and dt 0.1, 10.3 becomes 10. Zero speed ends the axis at once.
  auto axis = [dt](bool& flag, float& pos, float speed, float target) {
    if (speed > 0 && pos < target) {
      pos = pos + speed * dt >= target ? target : pos + speed * dt;
    } else if (speed < 0 && pos > target) {
      pos = pos + speed * dt <= target ? target : pos + speed * dt;
    } else {
      flag = false;
    }
  };
  if (xControlMove) axis(xControlMove, p.x, underControlSpeedX, targetPos.x);
  if (yControlMove) axis(yControlMove, p.y, underControlSpeedY, targetPos.y);
  transform().SetPosition(p);
  if (!xControlMove && !yControlMove) {
    controlScale = true;
    if (underBuildControl) {
      // Cleared before the hook, so a MoveTo called from inside it can set the flag again.
      underBuildControl = false;
      CameraHooks::BuildMoveFinish();
    }
  }
}

// Runs until the size reaches or passes the target; the sign of the speed tells which side it
// comes from.
void Camera2DManager::ControlScaleStep() {
  const float size = Size();
  if ((size > controlScaleIndex && controlScaleSpeed < 0) ||
      (size < controlScaleIndex && controlScaleSpeed > 0)) {
    cam->SetOrthographicSize(size + controlScaleSpeed * engine::Time::deltaTime());
  } else {
    controlScale = false;
  }
}

// Drops the flags directly, so the end of ControlMoveStep, with its hook, is not run.
void Camera2DManager::StopMove() {
  underControlSpeedX = underControlSpeedY = controlScaleSpeed = 0;
  xControlMove = yControlMove = controlScale = false;
}

}  // namespace game
