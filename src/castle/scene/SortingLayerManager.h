// Draws the purple bed over or under the character lying on it.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SortingLayerManager : public engine::Component {
 public:
  static constexpr float kLieDownDelay = 1.0f;
  static constexpr float kGetUpDelay = 1.5f;
  static constexpr int kLieDownOffset = 200;

  static SortingLayerManager* Instance() { return instance.get(); }
  static inline engine::Handle<SortingLayerManager> instance;

  engine::Handle<engine::SpriteRenderer> purpleBedSprite;

  // "LieDown": the bed goes in front of the character.
  void ChangePurpleBedSortingLayer();
  // "GetUp": the bed goes back just above its frame.
  void RecoverPurpleBedSortingLayer();

 protected:
  void Awake() override { instance = this; }
  void OnDestroy() override;

 private:
  engine::Routine ChangeLater();
  engine::Routine RecoverLater();
};

}  // namespace game
