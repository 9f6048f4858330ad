// A flat (not isometric) castle camera: the same drag, glide, pinch and controlled moves,
// kept inside a rectangle around the scene's "Land" object.
#pragma once

#include "castle/scene/CastleCameraBase.h"
#include "engine/math/Vector3.h"

namespace game {

class Camera2DManager : public CastleCameraBase {
 public:
  engine::Vector3 mapStartPos;

  void MoveTo(float x, float y, float z, float moveTime, float scale, float scaleTime,
              bool underControl);
  void StopMove();

 protected:
  void Awake() override;
  void Update() override;

  bool InputBlocked() const override;
  bool JudgeClickOnUI() const override;
  void PanCamera(engine::Vector3 p) override;
  void HandleDelayMove() override;

 private:
  void ControlMoveStep();
  void ControlScaleStep();
  void HandleDelayMoveBack();
  engine::Vector3 Clamped(engine::Vector3 p) const;
};

}  // namespace game
