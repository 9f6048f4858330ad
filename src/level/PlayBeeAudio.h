// On a bee effect: its buzz plays each time the effect shows, when the player has sound on.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class PlayBeeAudio : public engine::Component {
 protected:
  void OnEnable() override;
};

}  // namespace game
