// Fits a camera's orthographic size to the screen's aspect when it starts.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class Camera;
}

namespace game {

class CameraHelper : public engine::Component {
 public:
  static constexpr float kSizePerAspect = 3.8f;
  engine::Handle<engine::Camera> camera;

 protected:
  void Start() override;
};

}  // namespace game
