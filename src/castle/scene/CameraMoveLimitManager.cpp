// Limits of the castle camera through its four markers.
#include "castle/scene/CameraMoveLimitManager.h"

#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "core/config/GeneralConfig.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace game {

// Tells how far the castle camera may go, in two separate ways. For the isometric camera, marker
// objects are projected to the screen and their pixel positions compared with fixed bounds; for
// the flat one, DealCameraMoveLimit writes distances into GeneralConfig. The projection uses the
// camera held by CameraControl, so both must exist for the markers to count.
void CameraMoveLimitManager::Awake() { instance = this; }

void CameraMoveLimitManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

engine::Camera* CameraMoveLimitManager::LimitCamera() {
  CameraControl* control = CameraControl::Instance();
  if (control == nullptr || control->camera3D.get() == nullptr) return nullptr;
  return control->camera3D->cam.get();
}

engine::Vector3 CameraMoveLimitManager::ScreenOf(const engine::Handle<engine::GameObject>& marker) {
  engine::Camera* camera = LimitCamera();
  // A missing marker or camera never holds the camera back.
  if (camera == nullptr || marker.get() == nullptr) return {};
  return camera->WorldToScreenPoint(marker->transform().position());
}

float CameraMoveLimitManager::GetLeftLimitPosition() {
  leftLimitNumber = leftLimit.get() != nullptr ? ScreenOf(leftLimit).x : 0.0f;
  return leftLimitNumber;
}

float CameraMoveLimitManager::GetRightLimitPosition() {
  rightLimitNumber = rightLimit.get() != nullptr ? ScreenOf(rightLimit).x : 0.0f;
  return rightLimitNumber;
}

float CameraMoveLimitManager::GetUpLimitPosition() {
  upLimitNumber = upLimit.get() != nullptr ? ScreenOf(upLimit).y : 0.0f;
  return upLimitNumber;
}

float CameraMoveLimitManager::GetDownLimitPosition() {
  downLimitNumber = downLimit.get() != nullptr ? ScreenOf(downLimit).y : 0.0f;
  return downLimitNumber;
}

// The comparisons are strict, so the 0 that stands for a missing marker or camera never counts as
// outside.
bool CameraMoveLimitManager::JudgeOutOfLimit() {
  const float left = GetLeftLimitPosition();
  const float right = GetRightLimitPosition();
  const float up = GetUpLimitPosition();
  const float down = GetDownLimitPosition();
  return left > 0 || right < 0 || down > 0 || up < 0;
}

// Size 8 gives the fixed distances and a closer zoom widens them both ways: at size 5 the x limits
// move out by 3 / 6 * 10.7 = 5.35 and the y limits by 2.99. Sizes above 8 pull them in.
void CameraMoveLimitManager::DealCameraMoveLimit(float s) {
  GeneralConfig::MaxMoveDistanceX = GeneralConfig::FixedMaxMoveDistanceX + (8 - s) / 6 * 10.7f;
  GeneralConfig::MinMoveDistanceX = GeneralConfig::FixedMinMoveDistanceX + (8 - s) / (-6) * 10.7f;
  GeneralConfig::MaxMoveDistanceY = GeneralConfig::FixedMaxMoveDistanceY + (8 - s) / 6 * 5.98f;
  GeneralConfig::MinMoveDistanceY = GeneralConfig::FixedMinMoveDistanceY + (8 - s) / (-6) * 5.98f;
}

}  // namespace game
