// The ring that fills while a castle item is pressed and held, until the choice opens.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class Image;
}

namespace game {

class SelectItemLoading : public engine::Component {
 public:
  engine::Handle<engine::Image> progressImage;

  // Shown, filled to percent (0 to 1).
  void Enter(float percent);

  // The template "Prefabs/UI/SelectItemLoading".
  static void RegisterPrefab();

 protected:
  void Awake() override;
};

}  // namespace game
