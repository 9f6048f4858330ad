// The server-notification manager on its hidden carrier: once set up with the connection
// manager, it makes sure the realtime socket is connected after each sign-in and network
// restore and keeps its notification handler on the manager's current socket.
#pragma once

#include <memory>
#include <optional>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "online/core/NakamaConfig.h"
#include "online/core/ServerTask.h"

namespace nakama {
class Socket;
}

namespace game {

class NakamaManager;

class NakamaNotificationManager : public engine::Component {
 public:
  // Made on "[NakamaNotificationManager]", kept across scene loads, on first use.
  static NakamaNotificationManager* Instance();
  // Lets the online start-up set this manager up (the start-up sits in a lower layer).
  static void RegisterWithStartup();

  // Once: a second call, or one without a manager, does nothing.
  void Initialize(NakamaManager* nakamaManager, const NakamaConfig& config);
  bool IsInitialized() const { return initialized_; }
  // The socket the notification handler was last put on; null before.
  std::shared_ptr<nakama::Socket> AttachedSocket() const { return attached_.lock(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  ServerTask<void> SetUp();

  static inline engine::Handle<NakamaNotificationManager> instance_;
  engine::Handle<NakamaManager> nakamaManager_;
  std::optional<NakamaConfig> config_;
  bool initialized_ = false;
  int signInToken_ = 0;
  int restoredToken_ = 0;
  std::weak_ptr<nakama::Socket> attached_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
