// The castle camera's per-frame work.
#include "castle/Camera3DManager.h"

#include <algorithm>
#include <cmath>

#include "castle/CameraControl.h"
#include "castle/CameraHooks.h"
#include "castle/CameraMoveLimitManager.h"
#include "core/GeneralConfig.h"
#include "core/PositionInfo.h"
#include "core/UserDataManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

// Moves and zooms a camera over land seen at an angle, turning screen drags into steps on three
// axes. Update first advances a move begun by MoveTo, then a zoom begun by MoveTo or ScaleTo, and
// handles input when no zoom is running. A drag goes from StartDrag through PanCamera to EndDrag,
// whose speed HandleDelayMove uses up over the next frames. CameraMoveLimitManager judges the
// limits, and it must be told of a new size through DealCameraMoveLimit. OnDisable stores the
// final position in the user data.
int Sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

engine::Vector3 ToScreen3(engine::Vector2 p) { return {p.x, p.y, 0}; }

}  // namespace

// With speed 0.5, a positive drag and step 0.1 the result is 0.4. With speed 0.05 it is -0.05, and
// the next call returns 0 because the signs no longer agree. Callers take 0 as the end of the
// glide.
float Camera3DManager::SlowedSpeed(float speed, float dragDirection, float step) {
  const int s = Sign(speed);
  if (s != 0 && s == Sign(dragDirection)) return speed - static_cast<float>(s) * step;
  return 0;
}

// With pan speeds 30 and 16 and a DragSpeed of 1, y is held to about 0.53. AdjustSpeed keeps that
// ratio at each size, so the y limit does not change with zoom. panSpeedX must not be 0.
void Camera3DManager::DealDragSpeed(float& speedX, float& speedY, float panSpeedX,
                                    float panSpeedY) {
  const float maxX = GeneralConfig::DragSpeed;
  const float maxY = GeneralConfig::DragSpeed / panSpeedX * panSpeedY;
  speedX = std::clamp(speedX, -maxX, maxX);
  speedY = std::clamp(speedY, -maxY, maxY);
}

void Camera3DManager::Awake() {
  cam = GetComponent<engine::Camera>();
  camStartPosition = transform().position();
  lastCameraSize = GeneralConfig::StartCameraSize;
  // Start-up turned multi-touch off; the castle needs two fingers to pinch.
  engine::Input::SetMultiTouchEnabled(true);
  // Comes before DealCameraMoveLimit and AdjustSpeed, which both take the size set here.
  if (cam.get() != nullptr) {
    cam->SetOrthographicSize(GeneralConfig::StartCameraSize);
    cam->SetFieldOfView(60);
  }
  CameraMoveLimitManager::DealCameraMoveLimit(Size());
  AdjustSpeed();
}

float Camera3DManager::Size() const {
  return cam.get() != nullptr ? cam->orthographicSize() : GeneralConfig::StartCameraSize;
}

void Camera3DManager::SetSize(float size) {
  if (cam.get() != nullptr) cam->SetOrthographicSize(size);
}

// Without a limit manager nothing counts as out of limit, so dragging and gliding are then
// unbounded.
bool Camera3DManager::OutOfLimit() const {
  CameraMoveLimitManager* limits = CameraMoveLimitManager::Instance();
  return limits != nullptr && limits->JudgeOutOfLimit();
}

bool Camera3DManager::PointerOverUI() {
  engine::EventSystem* events = engine::EventSystem::current();
  return events != nullptr && events->IsPointerOverGameObject();
}

void Camera3DManager::AdjustSpeed() {
  const float s = Size();
  PanSpeedX = s / 8 * 30;
  PanSpeedY = s / 8 * 16;
  perSlowDown = s / 8 * GeneralConfig::CameraSlowDownSpeed;
}

void Camera3DManager::Update() {
  if (cam.get() == nullptr) return;
  // A size that differs from lastCameraSize was set without storing it, as ControlScaleStep does,
  // and is passed on to CameraControl here.
  if (Size() != lastCameraSize) {
    if (CameraControl* control = CameraControl::Instance()) control->SetAllCameraSize(Size());
    lastCameraSize = Size();
  }
  // No return follows, so when the move ends and sets controlScale, the zoom takes its first step
  // in the same frame. Input is still read while the move runs.
  if (xControlMove || yControlMove || zControlMove) ControlMoveStep();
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
  // ScaleTo may leave the size near a zoom limit. The spring-back would pull it away, so it waits
  // until FinishTutorialScale.
  if (!underTutorialControl) HandleScaleBack();
}

void Camera3DManager::StartDrag(engine::Vector3 position, int fingerId) {
  lastPanPosition = dragStartPosition = position;
  panFingerId = fingerId;
  panActive = true;
  delayMoveX = delayMoveY = false;
  slowDown = 0;
  dragTM = 0;
}

// Measures the whole drag, not its last stretch, so a slow drag gives a weak glide. At size 4,
// half a screen in 1 s gives 0.5 * 4 * 0.125 = 0.25 units per frame.
void Camera3DManager::EndDrag(engine::Vector3 endPosition) {
  delayMoveX = delayMoveY = true;
  dragDis = cam->ScreenToViewportPoint(dragStartPosition - endPosition);
  // A drag released in the frame it began has no duration and no glide.
  const float perSecond = dragTM > 0 ? Size() * 0.125f / dragTM : 0.0f;
  dragSpeedX = dragDis.x * perSecond;
  dragSpeedY = dragDis.y * perSecond;
  DealDragSpeed(dragSpeedX, dragSpeedY, PanSpeedX, PanSpeedY);
}

// While the plot is unfinished or the pointer is over UI, this returns before touching any drag or
// pinch state. Without a CameraControl the extra UI test is skipped.
void Camera3DManager::HandleTouch() {
  if (!CameraHooks::IsPlotFinish() || PointerOverUI()) return;
  CameraControl* control = CameraControl::Instance();
  const int count = engine::Input::touchCount();
  if (count == 2) {
    if (control != nullptr && control->JudgeClickOnUI()) return;
    panActive = false;
    const engine::Vector2 a = engine::Input::GetTouch(0).position;
    const engine::Vector2 b = engine::Input::GetTouch(1).position;
    // Compares finger distances between frames, so a pinch needs one frame to record positions
    // before it can zoom.
    if (zoomActive) {
      const float now = (a - b).magnitude();
      const float before = (lastZoomPositions[0] - lastZoomPositions[1]).magnitude();
      ZoomCamera(now - before, ZoomSpeedTouch);
    }
    lastZoomPositions[0] = a;
    lastZoomPositions[1] = b;
    zoomActive = true;
  } else if (count == 1) {
    // A touch that starts on UI never reaches StartDrag, so panActive stays false and its later
    // moves do nothing.
    if (control != nullptr && control->JudgeClickOnUI()) return;
    zoomActive = false;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      StartDrag(ToScreen3(touch.position), touch.fingerId);
    } else if (touch.fingerId == panFingerId && touch.phase == engine::TouchPhase::Moved) {
      PanCamera(ToScreen3(touch.position));
    }
    if (panActive) dragTM += engine::Time::deltaTime();
  } else {
    if (panActive) {
      slowDown = 0;
      EndDrag(lastPanPosition);
    }
    // Has no effect in the frame a drag ends, because panActive is still set. In the following
    // frames without a touch it carries the glide on.
    HandleDelayMove();
    panActive = zoomActive = false;
  }
}

void Camera3DManager::HandleMouse() {
  if (!CameraHooks::IsPlotFinish()) return;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0) && !PointerOverUI()) {
    // The mouse has no finger id, so the present one is passed back unchanged.
    StartDrag(mouse, panFingerId);
  } else if (engine::Input::GetMouseButtonUp(0) && !PointerOverUI()) {
    dragEndPosition = mouse;
    panActive = false;
    EndDrag(mouse);
  } else if (engine::Input::GetMouseButton(0) && !PointerOverUI()) {
    PanCamera(mouse);
  }
  if (panActive) dragTM += engine::Time::deltaTime();
  zoomActive = true;
  ZoomCamera(engine::Input::mouseScrollDelta().y * kScrollWheelAxisPerNotch, ZoomSpeedMouse);
  // Must be lowered again, or HandleScaleBack would not run in this frame.
  zoomActive = false;
}

// Sideways movement is split equally over x and z: a tenth of the screen at PanSpeedX 30 gives
// 2.12 on each, together 3 units. Dividing y by kCos30 makes up for the tilt, so 0.1 at PanSpeedY
// 16 gives about 1.85.
void Camera3DManager::PanCamera(engine::Vector3 p) {
  if (!panActive) return;
  const engine::Vector3 d = cam->ScreenToViewportPoint(lastPanPosition - p);
  if (!OutOfLimit()) {
    const float across = d.x * kCos45 * PanSpeedX;
    transform().Translate({across, d.y / kCos30 * PanSpeedY, across});
  }
  // Stored even when the limit stopped the move. Otherwise the skipped distance would be made up
  // in one jump once movement is allowed again.
  lastPanPosition = p;
}

// Stores lastCameraSize along with the size, so Update does not take the zoom for an outside
// change. Pan speeds and limits are renewed because both depend on the size.
void Camera3DManager::ZoomCamera(float offset, float speed) {
  if (offset == 0 || !zoomActive || PointerOverUI()) return;
  if (cam->orthographic()) {
    float size = std::max(cam->orthographicSize() - offset * speed, 0.1f);
    size = std::clamp(size, GeneralConfig::MinCameraSize, GeneralConfig::MaxCameraSize);
    SetSize(size);
    lastCameraSize = size;
    AdjustSpeed();
    CameraMoveLimitManager::DealCameraMoveLimit(size);
  } else {
    cam->SetFieldOfView(
        std::clamp(cam->fieldOfView() - offset * speed, ZoomBounds[0], ZoomBounds[1]));
  }
}

void Camera3DManager::HandleDelayMove() {
  // During a plot or cinema the glide is held rather than ended, since the delayMove flags stay
  // set.
  if (!(delayMoveX || delayMoveY) || panActive || isUnderPlot || isUnderCinemaControl) return;
  engine::Vector3 p = transform().position();
  if (dragSpeedX != 0) slowDown = perSlowDown / GeneralConfig::DragSpeed * std::fabs(dragSpeedX);
  if (delayMoveX) {
    if (dragTM <= 0) {
      delayMoveX = false;
    } else {
      dragSpeedX = SlowedSpeed(dragSpeedX, dragDis.x, slowDown);
      if (dragSpeedX == 0) {
        delayMoveX = false;
      } else {
        // The same split over x and z as in PanCamera, so the glide continues in the direction of
        // the drag. The speed is added per frame, without deltaTime.
        p.x += dragSpeedX * kCos45;
        p.z += dragSpeedX * kCos45;
        if (OutOfLimit()) delayMoveX = false;
      }
    }
  }
  if (delayMoveY) {
    if (dragTM <= 0) {
      delayMoveY = false;
    } else {
      const float step = perSlowDown / GeneralConfig::DragSpeed * std::fabs(dragSpeedY);
      dragSpeedY = SlowedSpeed(dragSpeedY, dragDis.y, step);
      if (dragSpeedY == 0) {
        delayMoveY = false;
      } else {
        p.y += dragSpeedY / kCos30;
        if (OutOfLimit()) delayMoveY = false;
      }
    }
  }
  // The steps of both axes are gathered in p and written once; while out of limit they are
  // dropped.
  if (!OutOfLimit()) transform().SetPosition(p);
}

// One moveTime serves both the move and the zoom after it. With 0, position and size are set at
// once, but the move flags stay up so that the next Update still goes through ControlMoveStep and
// ControlScaleStep and calls their hooks.
void Camera3DManager::MoveTo(float x, float y, float z, float moveTime, float scale,
                             bool underControl) {
  underBuildControl = underControl;
  xControlMove = yControlMove = zControlMove = true;
  controlScale = false;
  controlMoveTime = controlScaleTime = moveTime;
  controlScaleIndex = scale;
  const engine::Vector3 current = transform().position();
  if (moveTime != 0) {
    targetPos = {x, y, z};
    auto speedOf = [moveTime](float target, float now) {
      if (target - now == 0) return 0.0f;
      const float speed = (target - now) / moveTime;
      // Speeds below 0.01 count as 0, and such an axis ends where it stands: 0.015 units in 2 s is
      // 0.0075, so it does not move.
      return std::fabs(speed) < 0.01f ? 0.0f : speed;
    };
    underControlSpeedX = speedOf(x, current.x);
    underControlSpeedY = speedOf(y, current.y);
    underControlSpeedZ = speedOf(z, current.z);
    controlScaleSpeed = (scale - Size()) / moveTime;
  } else {
    targetPos = {x, y, z};
    transform().SetPosition(targetPos);
    underControlSpeedX = underControlSpeedY = underControlSpeedZ = 0;
    const float oldSize = Size();
    SetSize(scale);
    CameraMoveLimitManager::DealCameraMoveLimit(scale);
    controlScaleSpeed = scale - oldSize;
  }
  if (std::fabs(controlScaleSpeed) < 0.01f) controlScaleSpeed = 0;
}

// Going from size 8 to 5 in 1.5 s gives -2 per second. With scaleTime 0 the size is set here, and
// controlScale stays true so that ControlScaleStep still reports the end through its hook.
void Camera3DManager::ScaleTo(float scaleIndex, float scaleTime) {
  underTutorialControl = true;
  controlScaleIndex = scaleIndex;
  controlScaleTime = scaleTime;
  controlScale = true;
  if (scaleTime == 0) {
    controlScaleSpeed = scaleIndex - Size();
    SetSize(scaleIndex);
    CameraMoveLimitManager::DealCameraMoveLimit(scaleIndex);
  } else {
    controlScaleSpeed = (scaleIndex - Size()) / scaleTime;
  }
}

void Camera3DManager::ControlMoveStep() {
  const float dt = engine::Time::deltaTime();
  engine::Vector3 p = transform().position();
  // Each axis ends by itself. It is set exactly on its target when a step would pass it, and the
  // following call clears its flag.
  auto axis = [dt](bool& flag, float& pos, float speed, float target) {
    if (!flag) return;
    if (speed > 0 && pos < target) {
      pos = pos + speed * dt >= target ? target : pos + speed * dt;
    } else if (speed < 0 && pos > target) {
      pos = pos + speed * dt <= target ? target : pos + speed * dt;
    } else {
      flag = false;
    }
  };
  axis(xControlMove, p.x, underControlSpeedX, targetPos.x);
  axis(yControlMove, p.y, underControlSpeedY, targetPos.y);
  axis(zControlMove, p.z, underControlSpeedZ, targetPos.z);
  transform().SetPosition(p);
  if (!xControlMove && !yControlMove && !zControlMove) {
    controlScale = true;
    if (underBuildControl) {
      // Lowered before the hook, which may itself start another move that needs the flag.
      underBuildControl = false;
      CameraHooks::BuildMoveFinish();
    }
  }
}

void Camera3DManager::ControlScaleStep() {
  const float size = Size();
  const float dt = engine::Time::deltaTime();
  // The 0.01 tolerance ends the zoom when the size is close enough, so rounding cannot keep it
  // running.
  if (size - controlScaleIndex > 0.01f && controlScaleSpeed < 0) {
    SetSize(size + controlScaleSpeed * dt);
  } else if (controlScaleIndex - size > 0.01f && controlScaleSpeed > 0) {
    SetSize(size + controlScaleSpeed * dt);
  } else {
    // Cleared before the hook, so a new ScaleTo called from there is not cancelled on return.
    controlScale = false;
    CameraHooks::PlotCameraFinishStep();
  }
}

void Camera3DManager::HandleDelayMoveBack() {
  CameraMoveLimitManager* limits = CameraMoveLimitManager::Instance();
  if (limits == nullptr) return;
  // The factors are 0.01 * kCos45 and 0.01 / kCos30, which makes the push 1% of the pan speed
  // along the same directions as a drag. At PanSpeedX 30 that is about 0.21 on x and on z.
  const float across = PanSpeedX * 0.0070710676f;
  const float up = PanSpeedY * 0.011547005f;
  if (limits->GetRightLimitPosition() < 200 && !panActive && !delayMoveX) {
    transform().Translate({-across, 0, -across});
  }
  if (limits->GetLeftLimitPosition() > -200 && !panActive && !delayMoveX) {
    transform().Translate({across, 0, across});
  }
  if (limits->GetUpLimitPosition() < 100 && !panActive && !delayMoveY) {
    transform().Translate({0, -up, 0});
  }
  if (limits->GetDownLimitPosition() > -100 && !panActive && !delayMoveY) {
    transform().Translate({0, up, 0});
  }
}

// Eases the size out of the last 0.5 before either limit by 0.1 per frame, and waits while a pinch
// holds zoomActive.
void Camera3DManager::HandleScaleBack() {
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

// A glide held back during the cinema would go on from here, so its flags are cleared too.
void Camera3DManager::ReleaseCinemaControl() {
  isUnderCinemaControl = false;
  delayMoveX = delayMoveY = false;
}

void Camera3DManager::StopMove() {
  underControlSpeedX = underControlSpeedY = controlScaleSpeed = 0;
  xControlMove = yControlMove = zControlMove = controlScale = false;
}

// Drops the glide and its speed, and moves the start of the drag to the pointer, so earlier
// movement no longer counts in EndDrag.
void Camera3DManager::RestoreDelayMove() {
  delayMoveX = delayMoveY = false;
  dragSpeedX = dragSpeedY = 0;
  dragStartPosition = dragEndPosition = engine::Input::mousePosition();
}

void Camera3DManager::OnDisable() {
  UserData& record = UserDataManager::Instance().userData();
  const engine::Vector3 p = transform().position();
  // The saved position is optional and must be created before its fields are written. record is a
  // reference, so Save sees these values.
  if (!record.cameraSavePositioin) record.cameraSavePositioin = PositionInfo{};
  record.cameraSavePositioin->x = p.x;
  record.cameraSavePositioin->y = p.y;
  record.cameraSavePositioin->z = p.z;
  UserDataManager::Instance().Save(true);
}

}  // namespace game
