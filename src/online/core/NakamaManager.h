// The connection manager: the one owner of the game server client, the login session and the
// realtime socket. It signs the device in (restoring or refreshing the stored session first),
// keeps the socket connected with a back-off loop, and tells the game when it goes online or
// offline. Everything runs on the main thread; socket events are posted there.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/events/GameEvent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "online/core/NakamaConfig.h"
#include "online/core/NakamaConnectionHealthResult.h"
#include "online/core/ServerTask.h"

namespace nakama {
class Client;
class Session;
class Socket;
}  // namespace nakama

namespace game {

class NakamaManager : public engine::Component {
 public:
  static constexpr float RECONNECT_BASE_INTERVAL_SECONDS = 2.0f;
  static constexpr float RECONNECT_MAX_INTERVAL_SECONDS = 30.0f;
  static constexpr int CONNECT_TIMEOUT_SECONDS = 10;
  static constexpr const char* AuthTokenKey = "nakama_auth_token";
  static constexpr const char* RefreshTokenKey = "nakama_refresh_token";

  NakamaManager();
  ~NakamaManager() override;

  // The live manager; null when there is none.
  static NakamaManager* instance() { return instance_.get(); }

  // True while the realtime socket is connected (not device reachability). Written only through
  // UpdateOnlineState, except by tests that stand in for a connection.
  bool isOnline = false;
  bool IsOnline() const { return isOnline; }

  // The server client (new at every sign-in), the login session and the realtime socket. Read
  // them at the moment of each call: a later sign-in or refresh replaces them.
  std::shared_ptr<nakama::Client> client;
  std::shared_ptr<nakama::Session> session;
  std::shared_ptr<nakama::Socket> socket;

  bool IsInitialized() const { return _isInitialized; }
  // A session is set and has not expired.
  bool IsAuthenticated() const;

  // Raised on the main thread (through the dispatcher) after every successful sign-in.
  GameEvent<> OnAuthenticationSuccess;
  // Raised inside the sign-in when it fails other than by a ban: the server's error text,
  // "NetWorkNotReachable" without network, or "failed".
  GameEvent<const std::string&> OnAuthenticationFailed;
  // A status text at each stage of a sign-in.
  GameEvent<const std::string&> OnChangeStatus;
  // The online flag turned true / false.
  GameEvent<> OnConnectionRestored;
  GameEvent<> OnConnectionLost;
  // A server answer showed the account is banned (through the dispatcher).
  GameEvent<const std::string&> OnUserBanned;

  // --- sign-in ---
  // Signs in once (true when signed in at the end); later calls only make sure of the socket.
  ServerTask<bool> Initialize();
  // The sign-in, serialised: a second caller waits for the first and reads IsAuthenticated.
  ServerTask<bool> AuthenticateAsync();
  // Refreshes the session silently when it has expired or expires within 5 minutes.
  ServerTask<void> TryRefreshSessionAsync();
  // True when the player's server account carries a custom id (the publisher's account is
  // linked); a failure is logged and answered false.
  virtual std::shared_future<bool> IsCustomIdLinkedAsync();
  // False for an empty text; otherwise whether the lower-cased text contains "ban" (and so the
  // other ban words) anywhere.
  static bool IsBanError(std::string_view errorMessage);

  // --- the socket ---
  ServerTask<bool> EnsureSocketConnectedAsync(bool autoReconnect);
  // Connects within CONNECT_TIMEOUT_SECONDS of game time; throws on failure or time-out.
  ServerTask<void> ConnectSocketInternalAsync(std::shared_ptr<nakama::Socket> target,
                                        std::shared_ptr<nakama::Session> with);
  ServerTask<void> RecreateSocketAsync();
  void AttachSocketHandlers(const std::shared_ptr<nakama::Socket>& target);
  void DetachSocketHandlers(const std::shared_ptr<nakama::Socket>& target);
  void StartReconnectLoop();
  void StopReconnectLoop();
  bool IsReconnectLoopRunning() const { return reconnect_ != nullptr && !reconnect_->stop.stop_requested(); }
  float CurrentReconnectInterval() const { return _currentReconnectInterval; }
  ServerTask<bool> ReconnectNowAsync();
  ServerTask<void> TriggerImmediateReconnectAsync();
  // Drops the socket and the session (the stored tokens stay) and goes offline.
  void ResetSocket();
  // The only writer of the online flag that raises OnConnectionRestored / OnConnectionLost.
  void UpdateOnlineState(bool online);
  ServerTask<NakamaConnectionHealthResult> CheckConnectionHealthAsync();
  ServerTask<bool> CheckHealthcheckEndpointAsync();
  ServerTask<void> CloseSocketWithTimeoutAsync();
  void DisconnectAndCleanup();

 protected:
  // Keeps itself across scene loads; a second copy destroys itself.
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  struct SocketLink;
  struct ReconnectLoop {
    std::stop_source stop;
    ServerTask<void> task;
  };

  ServerTask<bool> EnsureSessionAsync(std::string deviceId);
  ServerTask<void> ReconnectLoopAsync(std::shared_ptr<ReconnectLoop> loop);
  void HandleUserBan(const std::string& reason);
  void ShowBanDialog(const std::string& reason);
  void OnSocketConnected();
  void OnSocketClosed(const std::string& reason);
  void OnDeviceNetworkRestored();
  void SubscribeToNetworkEvents();
  void UnsubscribeFromNetworkEvents();
  std::shared_ptr<nakama::Socket> NewSocket() const;
  std::shared_ptr<SocketLink> LinkOf(const std::shared_ptr<nakama::Socket>& target);
  void StoreTokens(const nakama::Session& signedIn);
  void Log(const std::string& message) const;
  static void LogError(const std::string& message);

  bool _isInitialized = false;
  bool _isAuthenticating = false;
  bool _isAppPaused = false;
  bool _isQuitting = false;
  int64_t _lastSceneChangeFrame = -999;
  std::shared_ptr<ReconnectLoop> reconnect_;
  float _currentReconnectInterval = RECONNECT_BASE_INTERVAL_SECONDS;
  bool _isReconnecting = false;
  // A sign-in found no server: the reconnect loop signs in again.
  bool _retrySignIn = false;
  std::string _deviceId;
  bool _debugLogging = false;
  int banToken_ = 0;
  int sceneLoadedToken_ = 0;
  int sceneUnloadedToken_ = 0;
  int restoredToken_ = 0;
  int lostToken_ = 0;
  std::map<const nakama::Socket*, std::shared_ptr<SocketLink>> links_;
  // Coroutines of this manager check it after each wait: the manager may be gone by then.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);

  static inline engine::Handle<NakamaManager> instance_;
};

}  // namespace game
