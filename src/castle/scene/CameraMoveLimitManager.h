// The castle camera's limits: four markers whose screen positions say whether the view has
// left the castle; also recomputes the zoom-dependent move distances.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class CameraMoveLimitManager : public engine::Component {
 public:
  static CameraMoveLimitManager* Instance() { return instance.get(); }
  static inline engine::Handle<CameraMoveLimitManager> instance;

  engine::Handle<engine::GameObject> leftLimit;
  engine::Handle<engine::GameObject> rightLimit;
  engine::Handle<engine::GameObject> upLimit;
  engine::Handle<engine::GameObject> downLimit;

  float leftLimitNumber = 0;
  float rightLimitNumber = 0;
  float upLimitNumber = 0;
  float downLimitNumber = 0;

  float GetLeftLimitPosition();
  float GetRightLimitPosition();
  float GetUpLimitPosition();
  float GetDownLimitPosition();
  // True when a marker has come inside the screen past its edge.
  bool JudgeOutOfLimit();

  // The flat camera's move rectangle for orthographic size s.
  static void DealCameraMoveLimit(float s);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Camera* LimitCamera();
  static engine::Vector3 ScreenOf(const engine::Handle<engine::GameObject>& marker);
};

}  // namespace game
