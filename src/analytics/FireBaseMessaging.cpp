// The push token from the messaging client to the stored setting and the save sync.
#include "analytics/FireBaseMessaging.h"

#include "core/app/MainThreadDispatcher.h"
#include "engine/objects/EngineHooks.h"
#include "engine/objects/Object.h"
#include "engine/system/Debug.h"
#include "engine/system/PlayerPrefs.h"
#include "push/Messaging.h"

namespace game {

// Carries the push token from the messaging client into memory, the stored setting and the
// listeners of OnTokenUpdated. Enabling checks the client's dependencies, then subscribes to its
// events and requests the token; the answer to that request and later token events are both posted
// to the main thread and end in KeepToken. The cached token is static, so GetFCMToken works before
// a component has woken.
void FireBaseMessaging::RegisterReset() {
  // A fresh engine (tests) starts with nothing known.
  static const bool registered = [] {
    // The static initialiser runs once per process, so Awake and GetFCMToken can both come here
    // without adding the hook twice.
    engine::EngineHooks::AddReset(&FireBaseMessaging::ForgetForTests);
    return true;
  }();
  (void)registered;
}

std::string FireBaseMessaging::GetFCMToken() {
  RegisterReset();
  // An empty cache means "not known yet": each call looks at the setting again until a token is
  // found.
  if (!_cachedFcmToken.empty()) return _cachedFcmToken;
  if (engine::PlayerPrefs::HasKey(FCM_TOKEN_KEY)) _cachedFcmToken = engine::PlayerPrefs::GetString(FCM_TOKEN_KEY);
  return _cachedFcmToken;
}

void FireBaseMessaging::ForgetForTests() {
  _cachedFcmToken.clear();
  // Drops the listeners as well, so those of the previous engine are not called for the next
  // token.
  OnTokenUpdated = {};
}

void FireBaseMessaging::Awake() {
  RegisterReset();
  ClaimInstance();
  engine::Object::DontDestroyOnLoad(&gameObject());
  if (engine::PlayerPrefs::HasKey(FCM_TOKEN_KEY)) _cachedFcmToken = engine::PlayerPrefs::GetString(FCM_TOKEN_KEY);
}

void FireBaseMessaging::OnDestroy() {
  RemoveMessagingEvents();
  ReleaseInstance();
}

void FireBaseMessaging::OnEnable() {
  const engine::Handle<FireBaseMessaging> self(this);
  push::Messaging::CheckAndFixDependenciesAsync([self](push::DependencyStatus status) {
    // Disabled or gone meanwhile: the next enabling checks again.
    if (!self || !self->isActiveAndEnabled()) return;
    if (status != push::DependencyStatus::Available) {
      engine::Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                              push::DependencyStatusName(status));
      return;
    }
    // RequestTokenAsync gives up unless both app and the flag are set, so they come first. The
    // handlers are added before the request so that a token event raised during it is heard.
    self->app = push::Messaging::DefaultInstance();
    self->AddMessagingEvents();
    self->_isFirebaseReady = true;
    self->RequestTokenAsync();
  });
}

void FireBaseMessaging::OnDisable() { RemoveMessagingEvents(); }

void FireBaseMessaging::AddMessagingEvents() {
  // Keeps one subscription of each kind when enabling is repeated.
  RemoveMessagingEvents();
  tokenHandler_ = push::Messaging::AddTokenReceived(&FireBaseMessaging::OnTokenReceived);
  messageHandler_ = push::Messaging::AddMessageReceived(&FireBaseMessaging::OnMessageReceived);
}

void FireBaseMessaging::RemoveMessagingEvents() {
  // Zero means not subscribed. Resetting the ids lets OnDisable and then OnDestroy both call this,
  // the second time without effect.
  if (tokenHandler_ != 0) push::Messaging::RemoveTokenReceived(tokenHandler_);
  if (messageHandler_ != 0) push::Messaging::RemoveMessageReceived(messageHandler_);
  tokenHandler_ = 0;
  messageHandler_ = 0;
}

void FireBaseMessaging::RequestTokenAsync(std::function<void()> whenOver) {
  if (!IsFirebaseReady()) {
    engine::Debug::LogWarning("Firebase is not ready yet, cannot request token");
    if (whenOver) whenOver();
    return;
  }
  push::Messaging::GetTokenAsync([whenOver = std::move(whenOver)](push::TokenResult result) {
    // The client answers on its thread; the token is the main thread's.
    MainThreadDispatcher::Post([whenOver, result = std::move(result)] {
      if (result.error) {
        engine::Debug::LogError("Error requesting FCM token: " + *result.error + "\n");
      } else if (result.token.empty()) {
        engine::Debug::LogWarning("GetTokenAsync returned null or empty token");
      } else if (result.token != _cachedFcmToken) {
        // If a token event already delivered "abc", a request answering "abc" stops at the
        // comparison above and listeners are not told twice.
        KeepToken(result.token);
      }
      if (whenOver) whenOver();
    });
  });
}

void FireBaseMessaging::OnTokenReceived(const push::TokenReceivedEventArgs& args) {
  MainThreadDispatcher::Post([token = args.Token] {
    // An empty token would wipe the stored one; the client never means that.
    if (token.empty()) {
      engine::Debug::LogWarning("FireBaseMessaging: an empty token was received and is ignored");
      return;
    }
    KeepToken(token);
  });
}

void FireBaseMessaging::OnMessageReceived(const push::MessageReceivedEventArgs&) {}

void FireBaseMessaging::KeepToken(const std::string& token) {
  _cachedFcmToken = token;
  engine::PlayerPrefs::SetString(FCM_TOKEN_KEY, token);
  engine::PlayerPrefs::Save();
  // Raised last, so a listener that calls GetFCMToken reads the new token.
  OnTokenUpdated.Invoke(token);
}

}  // namespace game
