// Facing the castle camera.
#include "roles/RoleBillboard.h"

#include "castle/scene/CameraControl.h"
#include "engine/render/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"

namespace game {

// Copies the camera's rotation onto the picture and raises its centre halfHeight above the
// parent's position along the camera's own up axis, so the feet stay put at any tilt. Without a
// parent or a camera the picture stays as it was.
void RoleBillboard::Face() {
  engine::Transform* feet = transform().parent();
  if (feet == nullptr) return;
  const CameraControl* control = CameraControl::Instance();
  const engine::Camera* camera = control != nullptr ? control->defaultCamera.get() : engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Quaternion view = camera->transform().rotation();
  const engine::Vector3 up = view * engine::Vector3{0, 1, 0};
  const engine::Vector3 right = view * engine::Vector3{1, 0, 0};
  transform().SetRotation(view);
  transform().SetPosition(feet->position() + up * halfHeight);
  const engine::Vector3 facing = feet->rotation() * engine::Vector3{0, 0, 1};
  const float side = facing.x * right.x + facing.y * right.y + facing.z * right.z;
  const engine::Vector3 scale = transform().localScale();
  // side runs from -1 to 1: -0.5 mirrors, while -0.005, almost straight along the view, keeps the
  // positive width.
  transform().SetLocalScale({mirror && side < -0.01f ? -width : width, scale.y, scale.z});
}

}  // namespace game
