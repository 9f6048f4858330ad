// The player's lives: so far the one operation by which the game adds or spends them.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

// Survives scene loads; a second copy destroys its own object. Main thread only.
class LifeManager : public engine::Component {
 public:
  static LifeManager* Instance() { return instance.get(); }

  // Adds lives (a negative number spends), kept within 0 and the full count; reaching the full
  // count stops the recovery clock and sends FullHeart. `isRecoverConsumeTime` restarts the
  // clock from now while lives are missing. Saves with notification.
  static void AddUserLife(int32_t lifeNumber, bool isRecoverConsumeTime);

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<LifeManager> instance;
};

}  // namespace game
