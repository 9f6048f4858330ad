// The device's push-messaging token: kept in memory and in the stored setting "fcm_token",
// requested once the messaging client's dependencies are there, and announced through
// OnTokenUpdated so the save sync can put it in the device record on the server. Push messages
// arriving while the game runs do nothing. A component of the first scene, kept across scenes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/app/SingletonComponent.h"
#include "core/events/GameEvent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace push {
struct App;
struct MessageReceivedEventArgs;
struct TokenReceivedEventArgs;
}  // namespace push

namespace game {

class FireBaseMessaging : public engine::Component, public SingletonComponent<FireBaseMessaging> {
 public:
  static constexpr const char* FCM_TOKEN_KEY = "fcm_token";

  // A new token, already cached and stored. Main thread only.
  static inline GameEvent<const std::string&> OnTokenUpdated;

  // The cached token; else the stored one (then cached); else the empty text. Main thread.
  static std::string GetFCMToken();
  // The live component, or null.
  static FireBaseMessaging* Instance() { return Current(); }

  bool IsFirebaseReady() const { return _isFirebaseReady && app != nullptr; }
  // Asks the client for the token; a new one is cached, stored and announced. `whenOver` runs
  // on the main thread once the request is over, whatever came of it (at once when not ready).
  void RequestTokenAsync(std::function<void()> whenOver = {});

  // The client's events, raised on its own thread: a token is handed to the main thread, where
  // it is cached, stored and announced even when it is the cached one.
  static void OnTokenReceived(const push::TokenReceivedEventArgs& args);
  static void OnMessageReceived(const push::MessageReceivedEventArgs& args);
  void AddMessagingEvents();
  void RemoveMessagingEvents();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Main thread: caches, stores and saves the token, then raises OnTokenUpdated.
  static void KeepToken(const std::string& token);
  static void RegisterReset();
  static void ForgetForTests();

  static inline std::string _cachedFcmToken;
  std::shared_ptr<push::App> app;
  bool _isFirebaseReady = false;
  int tokenHandler_ = 0;
  int messageHandler_ = 0;
};

}  // namespace game
