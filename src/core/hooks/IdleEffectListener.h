// What the sound service tells the castle's idle characters: the sound effect one of them made
// has played out. The idle characters' music manager (IdleMusicManager) registers itself when it
// wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class IdleEffectListener : public RegisteredHook<IdleEffectListener> {
 public:
  static constexpr const char* kHookName = "IdleEffectListener";

  virtual ~IdleEffectListener() = default;

  virtual void IdleEffectFinished(int roleType) = 0;
};

}  // namespace game
