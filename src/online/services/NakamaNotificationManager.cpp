// The server-notification manager's set-up.
#include "online/services/NakamaNotificationManager.h"

#include <string>

#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "nakama/Socket.h"
#include "online/core/NakamaInitializer.h"
#include "online/core/NakamaManager.h"

namespace game {

NakamaNotificationManager* NakamaNotificationManager::Instance() {
  if (!instance_) engine::GameObject::Create("[NakamaNotificationManager]").AddComponent<NakamaNotificationManager>();
  return instance_.get();
}

void NakamaNotificationManager::RegisterWithStartup() {
  NakamaInitializer::SetNotificationSetUp([](NakamaManager* nakamaManager, const NakamaConfig& config) {
    NakamaNotificationManager* notifications = Instance();
    if (!notifications) return false;
    notifications->Initialize(nakamaManager, config);
    return true;
  });
}

void NakamaNotificationManager::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

void NakamaNotificationManager::OnDestroy() {
  if (instance_.get() != this) return;
  if (NakamaManager* manager = nakamaManager_.get()) {
    manager->OnAuthenticationSuccess.Remove(signInToken_);
    manager->OnConnectionRestored.Remove(restoredToken_);
  }
  instance_.reset();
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
