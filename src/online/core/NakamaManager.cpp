// The online manager's single instance.
#include "online/core/NakamaManager.h"

#include "engine/GameObject.h"

namespace game {

void NakamaManager::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

}  // namespace game
