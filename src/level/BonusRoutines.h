// The level-end bonus, coin flight and butterfly flight of the board's logic messages.
#pragma once

#include <memory>

#include "engine/loop/Routine.h"

namespace game {

class UpdateManager;
struct CreateBombWhenFinish;
struct GoldFlyToTargetMessage;
struct ButterFlyToTargetMessage;

// Each waits in game-scene time through the frame loop, so it stops while the game is paused.
class BonusRoutines {
 public:
  static engine::Routine CreateBombWhenFinish(UpdateManager& loop,
                                              std::shared_ptr<game::CreateBombWhenFinish> message);
  static engine::Routine CreateGold(UpdateManager& loop, GoldFlyToTargetMessage message);
  static void ButterFlyToTarget(UpdateManager& loop, const ButterFlyToTargetMessage& message);
};

}  // namespace game
