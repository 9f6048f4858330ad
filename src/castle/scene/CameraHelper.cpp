// Screen fit of a camera.
#include "castle/scene/CameraHelper.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace game {

// Sets the orthographic size once from height over width, so a 1080 by 1920 screen gets about
// 6.76; without a camera or a screen width nothing changes.
void CameraHelper::Start() {
  camera = GetComponent<engine::Camera>();
  if (camera.get() == nullptr || engine::Screen::width() <= 0) return;
  camera->SetOrthographicSize(static_cast<float>(engine::Screen::height()) /
                              static_cast<float>(engine::Screen::width()) * kSizePerAspect);
}

}  // namespace game
