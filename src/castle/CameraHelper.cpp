// Screen fit of a camera.
#include "castle/CameraHelper.h"

#include "engine/Camera.h"
#include "engine/Screen.h"

namespace game {

void CameraHelper::Start() {
  camera = GetComponent<engine::Camera>();
  if (camera.get() == nullptr || engine::Screen::width() <= 0) return;
  // The guard above keeps this division valid: a 1000 by 2000 screen gets 2 * kSizePerAspect, a
  // square one just kSizePerAspect.
  camera->SetOrthographicSize(static_cast<float>(engine::Screen::height()) /
                              static_cast<float>(engine::Screen::width()) * kSizePerAspect);
}

}  // namespace game
