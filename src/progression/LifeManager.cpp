// The player's lives.
#include "progression/LifeManager.h"

#include "core/GeneralConfig.h"
#include "core/MessageDispatcher.h"
#include "core/UserDataManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/WallClock.h"

namespace game {

void LifeManager::Awake() {
  if (instance && instance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  instance = this;
}

void LifeManager::AddUserLife(int32_t lifeNumber, bool isRecoverConsumeTime) {
  UserDataManager& manager = UserDataManager::Instance();
  UserData& record = manager.userData();
  record.life += lifeNumber;
  if (record.life < GeneralConfig::LifeTotal) {
    if (record.life < 0) record.life = 0;
    if (isRecoverConsumeTime) {
      record.lifeConsumeTime = engine::WallClock::LocalTicks() / engine::WallClock::kTicksPerSecond;
    }
  } else {
    record.life = GeneralConfig::LifeTotal;
    record.lifeConsumeTime = -1;
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::FullHeart);
  }
  manager.Save(true);
}

}  // namespace game
