// Base of every interface panel: its buttons click with the shared sound, and a hook for the
// panels that fill their texts.
#pragma once

#include <string_view>

#include "engine/objects/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class BaseUI : public engine::Component {
 public:
  // Fills the panel's texts; empty here.
  virtual void ProcessTexts() {}

  // Gives every button under `root`, inactive ones included, one more click listener that plays
  // "general_button".
  static void AddButtonSounds(engine::GameObject& root);
  // One shot of the effect through the audio service; nothing while there is none.
  static void PlayEffect(std::string_view clipName);

 protected:
  void Start() override;
};

}  // namespace game
