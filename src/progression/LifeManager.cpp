// The player's lives.
#include "progression/LifeManager.h"

#include <algorithm>

#include "core/config/GeneralConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "engine/objects/Object.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/WallClock.h"

namespace game {

namespace {

// Refills the player's lives over time, ends an expired unlimited period and formats the countdown
// texts. Update checks the unlimited period first and the refill only without one; due lives go
// through AddUserLife, which also takes charges as negative numbers, saves the record and
// refreshes the registered views. A lifeConsumeTime of -1 means no refill clock is running. That
// clock counts local seconds while the unlimited period counts Unix seconds, so the two must not
// be mixed.
std::string TwoDigits(int64_t v) {
  std::string text = std::to_string(v);
  return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

// Calling an empty std::function would throw, so it is skipped; `warned` belongs to the caller and
// limits the log to one line per view.
void CallView(const std::function<void()>& view, const char* name, bool& warned) {
  if (view) {
    view();
  } else if (!warned) {
    warned = true;
    engine::Debug::LogWarning(std::string("LifeManager: no ") + name + " registered");
  }
}

}  // namespace

void LifeManager::Awake() {
  if (!ClaimInstance()) engine::Object::Destroy(&gameObject());
}

void LifeManager::Start() {
  UserDataManager& manager = UserDataManager::Instance();
  const UserData& record = manager.userData();
  // Below full with no clock running, UpdateLife would return early every frame, so the count is
  // set to full here.
  if (record.lifeConsumeTime == -1 && record.life < GeneralConfig::LifeTotal) {
    manager.SetLife(GeneralConfig::LifeTotal);
    manager.Save(true);
  }
}

void LifeManager::Update() { UpdateLife(); }

int64_t LifeManager::LocalSeconds() {
  return engine::WallClock::LocalTicks() / engine::WallClock::kTicksPerSecond;
}

void LifeManager::UpdateLife() {
  UserDataManager& manager = UserDataManager::Instance();
  const UserData& record = manager.userData();
  if (record.unlimitedLife) {
    const int64_t now = engine::WallClock::UnixSeconds();
    // A start of 1000 with a length of 600 still holds at 1599 and ends at 1600.
    if (record.unlimitedLifeStartTM + record.unlimitedLifeTM - now > 0) return;
    manager.SetUnlimitedLife(false);
    manager.SetUnlimitedLifeTM(-1);
    manager.SetUnlimitedLifeStartTM(-1);
    manager.Save(true);
    RefreshViews();
    // The lives due while the period ran come in a later frame, all at once.
    return;
  }
  if (record.life >= GeneralConfig::LifeTotal || record.lifeConsumeTime == -1) return;
  const int64_t elapsed = LocalSeconds() - record.lifeConsumeTime;
  // Also leaves when the local clock was set back and elapsed is negative.
  if (elapsed < GeneralConfig::LifeRecoverTime) return;
  const int64_t due = elapsed / GeneralConfig::LifeRecoverTime;
  // No life comes back up to the full count while a level is being played.
  if (engine::SceneManager::GetActiveScene().name() == "GameScene" &&
      record.life >= GeneralConfig::LifeTotal - 1) {
    return;
  }
  // Capped before the cast, so a very long absence cannot overflow int32_t.
  AddUserLife(static_cast<int32_t>(std::min<int64_t>(due, GeneralConfig::LifeTotal)), true);
}

void LifeManager::AddUserLife(int32_t lifeNumber, bool isRecoverConsumeTime) {
  UserDataManager& manager = UserDataManager::Instance();
  const int32_t life = manager.userData().life;
  // Widened so that a large gift or charge cannot wrap.
  const int64_t sum = static_cast<int64_t>(life) + lifeNumber;
  if (sum < GeneralConfig::LifeTotal) {
    // A charge larger than the count stops at 0: 2 lives and -3 give 0.
    manager.SetLife(static_cast<int32_t>(std::max<int64_t>(sum, 0)));
    if (isRecoverConsumeTime) manager.SetLifeConsumeTime(LocalSeconds());
  } else {
    manager.SetLife(GeneralConfig::LifeTotal);
    manager.SetLifeConsumeTime(-1);
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::FullHeart);
  }
  manager.Save(true);
  RefreshViews();
}

void LifeManager::RefreshViews() {
  static bool warnedCastle = false;
  static bool warnedDialog = false;
  CallView(refreshLifeNumberText, "castle life text", warnedCastle);
  CallView(refreshLifeDialog, "get-life dialog", warnedDialog);
}

std::string LifeManager::CountdownText(int64_t seconds) {
  if (seconds <= 0) return {};
  // From an hour up the text is hours and minutes, below it minutes and seconds: 3725 gives 01:02,
  // 125 gives 02:05.
  if (seconds >= 3600) return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds % 3600 / 60);
  return TwoDigits(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

std::string LifeManager::TimerText(int64_t seconds) {
  std::string text = CountdownText(seconds);
  return text.empty() ? LanguageConfig::GetString("UI_Full") : text;
}

}  // namespace game
