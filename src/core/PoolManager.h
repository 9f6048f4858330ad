// The pools of effect objects keyed by integer id; here only what the frame loop's pause needs.
#pragma once

namespace game {

class PoolManager {
 public:
  // The manager, created on first use.
  static PoolManager& Ins();

  // Pause or resume every handed-out effect copy.
  void PauseEffect();
  void PlayEffect();
};

}  // namespace game
