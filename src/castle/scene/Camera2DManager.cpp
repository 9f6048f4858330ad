// The flat castle camera's per-frame work.
#include "castle/scene/Camera2DManager.h"

#include <algorithm>
#include <cmath>

#include "castle/scene/CameraControl.h"
#include "castle/scene/CameraHooks.h"
#include "castle/scene/CameraMoveLimitManager.h"
#include "core/hooks/StoryState.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"

namespace game {

// Drives the flat castle camera and keeps player moves inside a rectangle around the position of
// the "Land" object. Each frame a controlled move comes first, then the controlled zoom that
// follows it, and only with neither running do player input, the push-back from the edges and the
// zoom spring-back get their turn. MoveTo fills in the targets and speeds that the two control
// steps use up over later frames. The rectangle's edges are mapStartPos plus distances in
// GeneralConfig, which are worked out from the camera size, so Awake must set both before input is
// handled.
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

bool Camera2DManager::InputBlocked() const {
  return StoryState::StepRunning() || GlobalVariables::UnderChangeItemControl;
}

// Tests the first touch only, and with no touch nothing counts as hit. The tutorial object blocks
// through the canvas of its first child, so while it has no children it lets touches through.
bool Camera2DManager::JudgeClickOnUI() const {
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

// The lower distance must not exceed the upper one, as std::clamp has no defined result otherwise.
engine::Vector3 Camera2DManager::Clamped(engine::Vector3 p) const {
  p.x = std::clamp(p.x, mapStartPos.x + GeneralConfig::MinMoveDistanceX,
                   mapStartPos.x + GeneralConfig::MaxMoveDistanceX);
  p.y = std::clamp(p.y, mapStartPos.y + GeneralConfig::MinMoveDistanceY,
                   mapStartPos.y + GeneralConfig::MaxMoveDistanceY);
  return p;
}

void Camera2DManager::Update() {
  if (GlobalVariables::UnderChangeItemControl || cam.get() == nullptr) return;
  SyncCameraSize();
  // Returning here keeps player input and both spring-backs from working against the move while it
  // runs.
  if (xControlMove || yControlMove) {
    ControlMoveStep();
    return;
  }
  if (controlScale) {
    ControlScaleStep();
    return;
  }
  HandlePlayerInput();
  HandleDelayMoveBack();
  HandleScaleBack();
}

// The difference is last minus current, so the camera goes against the finger and the land seems
// to follow it. It is measured as a fraction of the screen: a drag of a tenth of the width to the
// left moves x by 0.1 * PanSpeedX, whatever the resolution.
void Camera2DManager::PanCamera(engine::Vector3 p) {
  if (!panActive) return;
  const engine::Vector3 d = cam->ScreenToViewportPoint(lastPanPosition - p);
  engine::Vector3 pos = transform().position();
  pos.x += d.x * PanSpeedX;
  pos.y += d.y * PanSpeedY;
  transform().SetPosition(Clamped(pos));
  // Moved on even when the clamp held the camera, so a finger turning back at an edge acts at
  // once.
  lastPanPosition = p;
}

// Plays the glide after a drag, one step a call and each axis on its own. A new pan or a story
// only suspends it: the early return leaves the delay flags as they are.
void Camera2DManager::HandleDelayMove() {
  if (!(delayMoveX || delayMoveY) || panActive || isUnderPlot) return;
  engine::Vector3 p = transform().position();
  // The braking step scales with the current speed: at DragSpeed it is perSlowDown, at half of
  // DragSpeed it is half of that. A zero speed keeps the last slowDown.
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
    speed = SlowedSpeed(speed, direction, step);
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

// A soft border two units deep: the camera may be dragged to the edge, but once released it drifts
// back by a hundredth of the pan speed each call. With an upper edge at 10 it keeps stepping down
// until it is below 8. The delay flags hold this off so that it does not fight a glide on the same
// axis.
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
  // The flat camera never changes depth on a controlled move, so the z passed in is dropped for
  // the current one.
  targetPos = {x, y, current.z};
  if (moveTime > 0) {
    underControlSpeedX = (x - current.x) / moveTime;
    underControlSpeedY = (y - current.y) / moveTime;
  } else {
    // No duration: go there at once rather than dividing by zero.
    transform().SetPosition(targetPos);
    underControlSpeedX = underControlSpeedY = 0;
  }
  // Size units per second, signed: from size 8 to 5 in 1.5 seconds gives -2. ControlScaleStep
  // relies on the sign to know which way it is heading.
  controlScaleSpeed = scaleTime > 0 ? (scale - Size()) / scaleTime : 0.0f;
}

void Camera2DManager::ControlMoveStep() {
  const float dt = engine::Time::deltaTime();
  engine::Vector3 p = transform().position();
  StepAxis(xControlMove, p.x, underControlSpeedX, targetPos.x, dt);
  StepAxis(yControlMove, p.y, underControlSpeedY, targetPos.y, dt);
  transform().SetPosition(p);
  if (!xControlMove && !yControlMove) {
    // The zoom waits for both axes to finish and starts on the next Update.
    controlScale = true;
    if (underBuildControl) {
      // Cleared before the hook runs, so a hook that starts another building move does not have
      // its flag wiped.
      underBuildControl = false;
      CameraHooks::BuildMoveFinish();
    }
  }
}

void Camera2DManager::ControlScaleStep() {
  const float size = Size();
  // A step is taken only while the speed points towards the target; once the size has reached or
  // crossed it, the zoom ends. The target is not assigned, so the final size can differ from it by
  // part of a step.
  if ((size > controlScaleIndex && controlScaleSpeed < 0) ||
      (size < controlScaleIndex && controlScaleSpeed > 0)) {
    cam->SetOrthographicSize(size + controlScaleSpeed * engine::Time::deltaTime());
  } else {
    controlScale = false;
  }
}

// Drops the move and the zoom where they stand; BuildMoveFinish is not reported from here.
void Camera2DManager::StopMove() {
  underControlSpeedX = underControlSpeedY = controlScaleSpeed = 0;
  xControlMove = yControlMove = controlScale = false;
}

}  // namespace game
