// The level-end bonus, coin flight and butterfly flight of the board's logic messages.
#include "level/BonusRoutines.h"

#include "core/UpdateManager.h"
#include "level/ButterFlyToTargetMessage.h"
#include "level/CreateBombWhenFinish.h"
#include "level/GoldFlyToTargetMessage.h"

namespace game {

engine::Routine BonusRoutines::CreateBombWhenFinish(UpdateManager&,
                                                    std::shared_ptr<game::CreateBombWhenFinish>) {
  co_return;
}

engine::Routine BonusRoutines::CreateGold(UpdateManager&, GoldFlyToTargetMessage) { co_return; }

void BonusRoutines::ButterFlyToTarget(UpdateManager&, const ButterFlyToTargetMessage&) {}

}  // namespace game
