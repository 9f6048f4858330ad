// Draws the purple bed over or under the character lying on it.
#pragma once

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SortingLayerManager : public engine::Component, public SingletonComponent<SortingLayerManager> {
 public:
  static constexpr float kLieDownDelay = 1.0f;
  static constexpr float kGetUpDelay = 1.5f;
  static constexpr int kLieDownOffset = 200;

  static SortingLayerManager* Instance() { return Current(); }

  engine::Handle<engine::SpriteRenderer> purpleBedSprite;

  // "LieDown": the bed goes in front of the character.
  void ChangePurpleBedSortingLayer();
  // "GetUp": the bed goes back just above its frame.
  void RecoverPurpleBedSortingLayer();

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override;

 private:
  engine::Routine ChangeLater();
  engine::Routine RecoverLater();
};

}  // namespace game
