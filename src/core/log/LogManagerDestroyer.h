// The carrier component of the logger's object: kept across scene loads, destroyed at quit.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class LogManagerDestroyer : public engine::Component {
 protected:
  void Awake() override;
  void OnApplicationQuit() override;
};

}  // namespace game
