// The server-notification manager's set-up.
#include "online/services/NakamaNotificationManager.h"

#include <string>

#include "core/hooks/NotificationSetUp.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "nakama/Socket.h"
#include "online/core/NakamaInitializer.h"
#include "online/core/NakamaManager.h"

namespace game {

NakamaNotificationManager* NakamaNotificationManager::Instance() { return &CurrentOrCreate("[NakamaNotificationManager]"); }

namespace {

// The start-up's answer: the manager, made when there is none, set up on the signed-in manager.
class SetUpOnStartup final : public NotificationSetUp {
 public:
  bool SetUpNotifications(NakamaManager* nakamaManager, const NakamaConfig& config) override {
    NakamaNotificationManager* notifications = NakamaNotificationManager::Instance();
    if (notifications == nullptr) return false;
    notifications->Initialize(nakamaManager, config);
    return true;
  }
};

}  // namespace

void NakamaNotificationManager::RegisterWithStartup() {
  static SetUpOnStartup setUp;
  NotificationSetUp::SetProvider([]() -> NotificationSetUp* { return &setUp; });
}

void NakamaNotificationManager::Awake() {
  if (!ClaimInstance()) return;
}

void NakamaNotificationManager::OnDestroy() {
  if (!IsInstance()) return;
  if (NakamaManager* manager = nakamaManager_.get()) {
    manager->OnAuthenticationSuccess.Remove(signInToken_);
    manager->OnConnectionRestored.Remove(restoredToken_);
  }
  ReleaseInstance();
}

void NakamaNotificationManager::Initialize(NakamaManager* nakamaManager, const NakamaConfig& config) {
  if (initialized_ || nakamaManager == nullptr) return;
  initialized_ = true;
  nakamaManager_ = nakamaManager;
  config_ = config;
  const engine::Handle<NakamaNotificationManager> self(this);
  signInToken_ = nakamaManager->OnAuthenticationSuccess.Add([self] {
    if (self) self->SetUp();
  });
  restoredToken_ = nakamaManager->OnConnectionRestored.Add([self] {
    if (self) self->SetUp();
  });
  if (nakamaManager->IsOnline()) SetUp();
}

ServerTask<void> NakamaNotificationManager::SetUp() {
  const std::weak_ptr<int> life = life_;
  NakamaManager* manager = nakamaManager_.get();
  if (!manager) co_return;
  try {
    if (!manager->socket || !manager->socket->IsConnected()) co_await manager->EnsureSocketConnectedAsync(true);
  } catch (const std::exception& e) {
    if (!life.expired()) engine::Debug::LogError(std::string("[NakamaNotificationManager] Socket not connected: ") + e.what());
  }
  if (life.expired() || !nakamaManager_) co_return;
  attached_ = nakamaManager_->socket;
  if (config_ && config_->debugLogging) engine::Debug::Log("[NakamaNotificationManager] Notification handler attached");
}

}  // namespace game
