// The full-screen fade mask of the start menu and the castle scene: fades its background in to
// opaque black before a scene is activated and out again when the new scene wakes.
#pragma once

#include "core/app/SingletonComponent.h"
#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Image.h"

namespace game {

// The fades step at the fixed rate the physics step had: each frame's time is gathered and
// one step runs for every whole kFixedStep.
class SceneTransition : public engine::Component, public SingletonComponent<SceneTransition> {
 public:
  static constexpr float kFixedStep = 0.02f;

  // The newest awake mask; null when the scene has none.
  static SceneTransition* Instance() { return Current(); }

  // Scene data: the mask's scale range and the fades' speed (blend per second).
  float max = 1.0f;
  float min = 0.0f;
  float transVelo = 2.0f;
  // The mask's current scale.
  float x = 1.0f;
  float y = 1.0f;
  // The children "Mask" and "MaskBackground", found on waking when not set.
  engine::Handle<engine::Transform> maskTransform;
  engine::Handle<engine::Image> bg;
  engine::Color TotalTrans{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color NoTrans{0.0f, 0.0f, 0.0f, 1.0f};

  // Fades the background in to opaque black / out to transparent. A fade started while the
  // other runs replaces it.
  void PlayFadeOutAnim();
  void PlayFadeInAnim();

 protected:
  void Awake() override;

 private:
  engine::Routine Fade(engine::Color from, engine::Color to);
  void StartFade(engine::Color from, engine::Color to);

  engine::Coroutine fade_;
};

}  // namespace game
