// The castle camera's per-frame work.
#include "castle/scene/Camera3DManager.h"

#include <algorithm>
#include <cmath>

#include "castle/scene/CameraControl.h"
#include "castle/scene/CameraHooks.h"
#include "castle/scene/CameraMoveLimitManager.h"
#include "core/hooks/StoryState.h"
#include "core/config/GeneralConfig.h"
#include "core/record/PositionInfo.h"
#include "core/record/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"

namespace game {

// Drives the isometric castle camera: player drags, glides and zooms, and the moves and zooms that
// stories, tutorials and building ask for through CameraControl. Sideways motion is spread equally
// over x and z, and the limits are judged by where marker objects fall on the screen, not by
// coordinates. MoveTo and ScaleTo only set targets, speeds and flags, except that a zero duration
// also applies the result at once; Update then advances them and reports their ends through
// CameraHooks. OnDisable stores the position that CameraControl::Start can restore.
void Camera3DManager::Awake() {
  cam = GetComponent<engine::Camera>();
  camStartPosition = transform().position();
  lastCameraSize = GeneralConfig::StartCameraSize;
  // Start-up turned multi-touch off; the castle needs two fingers to pinch.
  engine::Input::SetMultiTouchEnabled(true);
  if (cam.get() != nullptr) {
    cam->SetOrthographicSize(GeneralConfig::StartCameraSize);
    cam->SetFieldOfView(60);
  }
  CameraMoveLimitManager::DealCameraMoveLimit(Size());
  AdjustSpeed();
}

bool Camera3DManager::InputBlocked() const { return !StoryState::PlotFinished(); }

bool Camera3DManager::JudgeClickOnUI() const {
  const CameraControl* control = CameraControl::Instance();
  return control != nullptr && control->JudgeClickOnUI();
}

// Without a limit manager the camera moves freely.
bool Camera3DManager::OutOfLimit() const {
  CameraMoveLimitManager* limits = CameraMoveLimitManager::Instance();
  return limits != nullptr && limits->JudgeOutOfLimit();
}

// A controlled move does not end the frame here, so input is still handled while it runs; a
// controlled zoom does. When the last axis arrives, ControlMoveStep raises controlScale and the
// zoom takes its first step in the same frame.
void Camera3DManager::Update() {
  if (cam.get() == nullptr) return;
  SyncCameraSize();
  if (xControlMove || yControlMove || zControlMove) ControlMoveStep();
  if (controlScale) {
    ControlScaleStep();
    return;
  }
  HandlePlayerInput();
  HandleDelayMoveBack();
  // During a tutorial zoom the spring-back would pull the size away from the one the tutorial
  // asked for.
  if (!underTutorialControl) HandleScaleBack();
}

void Camera3DManager::PanCamera(engine::Vector3 p) {
  if (!panActive) return;
  const engine::Vector3 d = cam->ScreenToViewportPoint(lastPanPosition - p);
  if (!OutOfLimit()) {
    // A horizontal drag is split evenly between x and z: with d.x 0.1 and PanSpeedX 10, both get
    // about 0.707.
    const float across = d.x * kCos45 * PanSpeedX;
    transform().Translate({across, d.y / kCos30 * PanSpeedY, across});
  }
  // Followed even while the limits refuse the move, so the camera does not leap by the whole
  // refused drag once it may move again.
  lastPanPosition = p;
}

// Both axes add their step to the local p, which reaches the transform only at the end. OutOfLimit
// projects the markers through the camera as it stands, so it judges the place before this step,
// not p. If that place is already outside, the step is thrown away and the axis stops gliding.
void Camera3DManager::HandleDelayMove() {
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
  if (!OutOfLimit()) transform().SetPosition(p);
}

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
      // Speeds below 0.01 units a second count as no motion: 0.05 units over 10 seconds would be
      // 0.005, and becomes 0.
      if (target - now == 0) return 0.0f;
      const float speed = (target - now) / moveTime;
      return std::fabs(speed) < 0.01f ? 0.0f : speed;
    };
    underControlSpeedX = speedOf(x, current.x);
    underControlSpeedY = speedOf(y, current.y);
    underControlSpeedZ = speedOf(z, current.z);
    controlScaleSpeed = (scale - Size()) / moveTime;
  } else {
    targetPos = {x, y, z};
    // With no duration the place and size are set now, but the move flags stay raised, so the ends
    // are still handled by ControlMoveStep and ControlScaleStep on later frames.
    transform().SetPosition(targetPos);
    underControlSpeedX = underControlSpeedY = underControlSpeedZ = 0;
    const float oldSize = Size();
    SetSize(scale);
    // The move distances depend on the size, so a size set at once needs them worked out again.
    CameraMoveLimitManager::DealCameraMoveLimit(scale);
    controlScaleSpeed = scale - oldSize;
  }
  if (std::fabs(controlScaleSpeed) < 0.01f) controlScaleSpeed = 0;
}

// Takes the zoom over for a tutorial. underTutorialControl stays set after the target is reached,
// until FinishTutorialScale, so the size holds in between.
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
  StepAxis(xControlMove, p.x, underControlSpeedX, targetPos.x, dt);
  StepAxis(yControlMove, p.y, underControlSpeedY, targetPos.y, dt);
  StepAxis(zControlMove, p.z, underControlSpeedZ, targetPos.z, dt);
  transform().SetPosition(p);
  if (!xControlMove && !yControlMove && !zControlMove) {
    // Raised even if the size is to stay the same, because the end of the zoom step is what
    // reports PlotCameraFinishStep.
    controlScale = true;
    if (underBuildControl) {
      // Cleared first, so that a hook starting the next building move keeps its own flag.
      underBuildControl = false;
      CameraHooks::BuildMoveFinish();
    }
  }
}

void Camera3DManager::ControlScaleStep() {
  const float size = Size();
  const float dt = engine::Time::deltaTime();
  // The 0.01 margin stops the zoom just short of its target: going down to 5 it still steps at
  // 5.02 and ends at 5.005. A zero speed ends it straight away.
  if (size - controlScaleIndex > 0.01f && controlScaleSpeed < 0) {
    SetSize(size + controlScaleSpeed * dt);
  } else if (controlScaleIndex - size > 0.01f && controlScaleSpeed > 0) {
    SetSize(size + controlScaleSpeed * dt);
  } else {
    // Lowered before the hook, which may itself start the next zoom.
    controlScale = false;
    CameraHooks::PlotCameraFinishStep();
  }
}

// Pushes back 200 pixels sideways and 100 pixels vertically before the points where
// JudgeOutOfLimit would refuse a drag. Each marker is projected again after the pushes before it,
// so a later test sees the camera's new place.
bool Camera3DManager::HandleDelayMoveBack() {
  CameraMoveLimitManager* limits = CameraMoveLimitManager::Instance();
  if (limits == nullptr) return false;
  // The factors are 0.01 * kCos45 and 0.01 / kCos30, so a push equals a pan over a hundredth of
  // the screen.
  const float across = PanSpeedX * 0.0070710676f;
  const float up = PanSpeedY * 0.011547005f;
  bool moved = false;
  if (limits->GetRightLimitPosition() < 200 && !panActive && !delayMoveX) {
    transform().Translate({-across, 0, -across});
    moved = true;
  }
  if (limits->GetLeftLimitPosition() > -200 && !panActive && !delayMoveX) {
    transform().Translate({across, 0, across});
    moved = true;
  }
  if (limits->GetUpLimitPosition() < 100 && !panActive && !delayMoveY) {
    transform().Translate({0, -up, 0});
    moved = true;
  }
  if (limits->GetDownLimitPosition() > -100 && !panActive && !delayMoveY) {
    transform().Translate({0, up, 0});
    moved = true;
  }
  return moved;
}

void Camera3DManager::SettleInsideLimits() {
  // Bounded: limits closer together than the screen push both ways for ever.
  constexpr int kMostSteps = 5000;
  // All the work is in the condition. With no limit camera every marker reads 0, which asks for
  // all four pushes; the opposite ones cancel out and only the bound ends the loop.
  for (int step = 0; step < kMostSteps && HandleDelayMoveBack(); ++step) {
  }
}

void Camera3DManager::ReleaseCinemaControl() {
  isUnderCinemaControl = false;
  // HandleDelayMove leaves these flags alone during cinema control, so a glide begun earlier would
  // otherwise resume on release.
  delayMoveX = delayMoveY = false;
}

void Camera3DManager::StopMove() {
  underControlSpeedX = underControlSpeedY = controlScaleSpeed = 0;
  xControlMove = yControlMove = zControlMove = controlScale = false;
}

void Camera3DManager::RestoreDelayMove() {
  delayMoveX = delayMoveY = false;
  dragSpeedX = dragSpeedY = 0;
  // Start and end are made equal, so no drag distance is left to start a glide from.
  dragStartPosition = dragEndPosition = engine::Input::mousePosition();
}

void Camera3DManager::OnDisable() {
  UserData& record = UserDataManager::Instance().userData();
  const engine::Vector3 p = transform().position();
  // A record that has never held a camera place gets one here, before its fields are written.
  if (!record.cameraSavePositioin) record.cameraSavePositioin = PositionInfo{};
  record.cameraSavePositioin->x = p.x;
  record.cameraSavePositioin->y = p.y;
  record.cameraSavePositioin->z = p.z;
  UserDataManager::Instance().Save(true);
}

}  // namespace game
