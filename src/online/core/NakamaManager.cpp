// The connection manager: sign-in, the session and the realtime socket with its reconnection.
#include "online/core/NakamaManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "analytics/AnalyticsEvents.h"
#include "core/hooks/DialogOpener.h"
#include "core/types/DialogType.h"
#include "core/config/GeneralConfig.h"
#include "core/app/MainThreadDispatcher.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/system/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/RealIo.h"
#include "engine/loop/Time.h"
#include "engine/loop/WallClock.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "nakama/Socket.h"
#include "online/core/ConnectionStateHandler.h"
#include "online/core/NakamaGameDataHandler.h"

namespace game {

namespace {

constexpr const char* kPrefix = "[NakamaManager] ";
// Margin used at sign-in: a stored session with less than a day left is refreshed, so one with 20
// hours left is renewed and one with 30 hours left is used as it is.
constexpr int64_t kOneDaySeconds = 86400;
// Smaller margin used before a reconnect by TryRefreshSessionAsync: 4 minutes left leads to a
// refresh, 6 minutes does not.
constexpr int64_t kRefreshWindowSeconds = 5 * 60;

int64_t Now() { return engine::WallClock::UnixSeconds(); }

// Asks only whether the device has a network. A true result says nothing about the game server,
// whose absence shows up as a failed call.
bool Reachable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// A short tag of the device id for the log: the id itself never goes there.
std::string ShortHash(const std::string& text) {
  // This is the 32-bit FNV-1a hash: xor with the byte, then multiply, wrapping in uint32_t. An
  // empty text gives "811c9dc5".
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  char out[9];
  // %08x pads with zeros to eight digits, and the ninth byte of the buffer is for the terminator.
  std::snprintf(out, sizeof out, "%08x", h);
  return out;
}

std::string NewGuid() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    // The dashes go in before digits 8, 12, 16 and 20, which gives groups of 8-4-4-4-12 and 36
    // characters in all.
    if (i == 8 || i == 12 || i == 16 || i == 20) id.push_back('-');
    // Relies on the upper bound being excluded: index 16 would be the terminating null of kHex.
    id.push_back(kHex[engine::Random::Range(0, 16)]);
  }
  return id;
}

std::map<std::string, std::string> SessionVars(const NakamaConfig& config) {
  // Sent in this order; the server keeps them with the session.
  return {{"client_version", config.ClientVersion},
          {"store_type", GeneralConfig::GetStoreName()},
          {"os", engine::Application::operatingSystem()},
          {"device_model", engine::Application::deviceModel()}};
}

nakama::ClientOptions OptionsOf(const NakamaConfig& config) {
  nakama::ClientOptions options;
  options.scheme = config.scheme;
  options.host = config.host;
  options.port = config.port;
  options.serverKey = config.serverKey;
  // Limit for the calls of the main client. The health probe starts from the same options and
  // lowers it to 2000.
  options.timeout = net::Timeout{5000};
  return options;
}

using SessionResult = nakama::Result<std::shared_ptr<nakama::Session>>;

// The reason a failed call gives: the server's message when the server answered, else "failed".
std::string ReasonOf(const nakama::Error& error) {
  // With both numbers zero the server gave no answer, and the fixed word "failed" goes to the
  // listeners and the analytics in place of the network layer's own text.
  return error.httpStatus > 0 || error.code != 0 ? error.message : std::string("failed");
}

// When `stop` is triggered during the wait, the await throws TaskCanceled, which the reconnect
// loop catches. The default token has no source and can't be stopped, so those waits run their
// full length.
ServerTask<void> WaitSeconds(float seconds, std::stop_token stop = {}) { co_await Delay(seconds, stop); }

}  // namespace

// Routes one socket's events to the manager while attached; a detached or replaced socket's
// late events reach nobody.
struct NakamaManager::SocketLink {
  // Tested when a posted event runs, not when it is posted, so an event already queued is still
  // dropped if the socket is detached first.
  std::atomic<bool> attached{false};
  engine::Handle<NakamaManager> manager;
  // Weak, so that the entry in links_ doesn't keep a replaced socket alive; LinkOf removes entries
  // whose socket has gone.
  std::weak_ptr<nakama::Socket> socket;
};

NakamaManager::NakamaManager() = default;
NakamaManager::~NakamaManager() = default;

// Looks at the session and the clock only, not at the socket. It can turn false between two calls
// just because time passed, and a signed-in player may still be offline (see isOnline).
bool NakamaManager::IsAuthenticated() const { return session != nullptr && !session->HasExpired(Now()); }

void NakamaManager::Log(const std::string& message) const {
  if (_debugLogging) engine::Debug::Log(kPrefix + message);
}

void NakamaManager::LogError(const std::string& message) { engine::Debug::LogError(kPrefix + message); }

// A duplicate leaves before it subscribes to anything, which matches OnDestroy, where a component
// that is not the instance returns before it unsubscribes.
void NakamaManager::Awake() {
  if (!ClaimInstance()) {
    Log("Duplicate NakamaManager detected, destroying duplicate");
    return;
  }
  _deviceId = engine::Application::deviceUniqueIdentifier();
  try {
    _debugLogging = NakamaConfig::GetDefault().debugLogging;
  } catch (const std::exception& e) {
    _debugLogging = false;
    engine::Debug::LogWarning(std::string(kPrefix) + "Failed to load config, defaulting debug logging to off: " + e.what());
  }
  Log("NakamaManager initialized as singleton with DontDestroyOnLoad");
  // The listeners below hold this handle instead of `this`, so a call that arrives after the
  // component is destroyed finds it empty and does nothing.
  const engine::Handle<NakamaManager> self(this);
  banToken_ = OnUserBanned.Add([self](const std::string& reason) {
    if (self) self->ShowBanDialog(reason);
  });
  SubscribeToNetworkEvents();
  sceneLoadedToken_ = engine::SceneManager::AddSceneLoadedListener([self](engine::Scene& scene) {
    if (!self) return;
    self->_lastSceneChangeFrame = engine::Time::frameCount();
    self->Log("Scene loaded: " + scene.name() + " (mode: Single, frame: " + std::to_string(self->_lastSceneChangeFrame) + ")");
  });
  sceneUnloadedToken_ = engine::SceneManager::AddSceneUnloadedListener([self](const std::string& sceneName) {
    if (!self) return;
    self->_lastSceneChangeFrame = engine::Time::frameCount();
    self->Log("Scene unloaded: " + sceneName + " (frame: " + std::to_string(self->_lastSceneChangeFrame) + ")");
  });
}

// Code 7 counts as a ban unless the message is exactly one of the two listed texts. So 7 with
// "user_not_allowed" is an ordinary refusal, 7 with another text is a ban, and a different code is
// not a ban whatever its message says.
bool NakamaManager::IsBanError(int code, std::string_view errorMessage) {
  constexpr int kPermissionDenied = 7;
  return code == kPermissionDenied && errorMessage != "user_not_allowed" && errorMessage != "update_required";
}

bool NakamaManager::IsTemporaryFailure(int httpStatus, int code) {
  if (httpStatus == 0 && code == 0) return true;  // no answer: no server, a time-out, a reset
  // The code is looked at before the HTTP status: status 400 with code 8 is temporary. Codes
  // outside the list fall back to the status, so 503 is temporary and 401 with code 16 is not.
  switch (code) {
    case 4:   // deadline exceeded
    case 8:   // resource exhausted
    case 10:  // aborted
    case 13:  // internal
    case 14:  // unavailable
      return true;
    default:
      return httpStatus >= 500 || httpStatus == 429;
  }
}

// Repeated failed attempts during one outage would fill the log, so the first report warns and
// later ones go to the debug log until EndOutage clears the flag.
void NakamaManager::ReportOutage(const std::string& what) {
  if (_outage) {
    Log(what);
    return;
  }
  _outage = true;
  engine::Debug::LogWarning(std::string(kPrefix) + "Game server not reachable (" + what +
                            ") - playing offline, trying again with a growing wait");
}

void NakamaManager::EndOutage() {
  if (!_outage) return;
  _outage = false;
  engine::Debug::Log(std::string(kPrefix) + "Game server reachable again");
}

// The two tokens are written together because restoring a session at the next sign-in reads both.
// Save follows at once, so they don't depend on a later save.
void NakamaManager::StoreTokens(const nakama::Session& signedIn) {
  engine::PlayerPrefs::SetString(AuthTokenKey, signedIn.AuthToken());
  engine::PlayerPrefs::SetString(RefreshTokenKey, signedIn.RefreshToken());
  engine::PlayerPrefs::Save();
}

ServerTask<bool> NakamaManager::Initialize() {
  // OnDestroy resets life_, which makes this weak pointer expire. The coroutines of this class
  // take such a copy at their start and test it after a co_await, because members must not be
  // touched once the component is gone.
  const std::weak_ptr<int> life = life_;
  Log("========== Initialize() called ==========");
  if (_isInitialized && IsAuthenticated()) {
    if (isOnline) {
      Log("Already initialized and online");
      co_return true;
    }
    Log("Already authenticated but offline, ensuring socket connected...");
    // Signed in with the socket down: only the socket is brought up, and the result says whether
    // it is connected now.
    co_return co_await EnsureSocketConnectedAsync(true);
  }
  const bool signedIn = co_await AuthenticateAsync();
  if (life.expired()) co_return false;
  if (!signedIn) {
    // An outage has already been reported by ReportOutage as a single warning, so only failures of
    // another kind are logged as errors here.
    if (_outage) {
      Log("Initialization failed - authentication unsuccessful");
    } else {
      LogError("Initialization failed - authentication unsuccessful");
    }
    co_return false;
  }
  _isInitialized = true;
  Log("Initialization complete");
  co_return true;
}

// Lets one sign-in run at a time and wraps EnsureSessionAsync, which does the work. Initialize,
// the reconnect loop, ReconnectNowAsync and the network-restored handler all come through here.
ServerTask<bool> NakamaManager::AuthenticateAsync() {
  const std::weak_ptr<int> life = life_;
  Log("========== AuthenticateAsync() called ==========");
  if (IsAuthenticated()) {
    if (isOnline) {
      Log("Already authenticated and online");
      co_return true;
    }
    Log("Already authenticated but offline, ensuring socket connected...");
    co_return co_await EnsureSocketConnectedAsync(true);
  }
  // A second caller polls every 0.1 s until the running sign-in ends, then reports whether a valid
  // session exists. No co_await lies between this test and setting the flag, so two callers on the
  // main thread can't both pass.
  if (_isAuthenticating) {
    Log("Authentication already in progress, waiting...");
    while (!life.expired() && _isAuthenticating) co_await WaitSeconds(0.1f);
    co_return !life.expired() && IsAuthenticated();
  }
  _isAuthenticating = true;
  bool result = false;
  // Exceptions stop here so that the flag is cleared below. If it stayed set, later callers would
  // wait in the loop above without end.
  try {
    std::string deviceId = _deviceId;
    if (deviceId.empty()) deviceId = engine::Application::deviceUniqueIdentifier();
    // Good for this sign-in only; the next start reads the stored identifier again.
    if (deviceId.empty()) deviceId = NewGuid();
    Log("Device ID: " + ShortHash(deviceId));
    result = co_await EnsureSessionAsync(std::move(deviceId));
  } catch (const std::exception& e) {
    LogError(std::string("Authentication failed: ") + e.what());
    result = false;
  }
  if (!life.expired()) _isAuthenticating = false;
  co_return result;
}

// Goes from stored tokens, through a refresh or a device sign-in, to a session, then a socket,
// then the game data. True means that a session exists; a socket that failed to connect doesn't
// change the result, and the reconnect loop takes care of it.
ServerTask<bool> NakamaManager::EnsureSessionAsync(std::string deviceId) {
  const std::weak_ptr<int> life = life_;
  Log("========== EnsureSessionAsync() ==========");
  if (NakamaConfig::GetDefault().host.empty()) {
    Log("No game server address set; staying offline");
    co_return false;
  }
  if (!Reachable()) {
    ReportOutage("Network not reachable");
    OnAuthenticationFailed.Invoke("NetWorkNotReachable");
    AnalyticsEvents::SendEvent("authenticate_nakama_failed", {{"reason", "network_not_reachable"}});
    co_return false;
  }
  const NakamaConfig config = NakamaConfig::GetDefault();
  Log("Config loaded: " + config.scheme + "://" + config.host + ":" + std::to_string(config.port));
  client = std::make_shared<nakama::Client>(OptionsOf(config));
  // The local copy keeps this client alive while its calls are pending, even if the member is
  // replaced meanwhile.
  const std::shared_ptr<nakama::Client> signInClient = client;
  Log("Client created");
  const std::map<std::string, std::string> vars = SessionVars(config);

  std::shared_ptr<nakama::Session> established;
  const std::string refreshToken = engine::PlayerPrefs::GetString(RefreshTokenKey, "");
  if (refreshToken.empty()) {
    Log("No refresh token found, will authenticate with device");
  } else {
    try {
      Log("Attempting to restore session from refresh token...");
      OnChangeStatus.Invoke("تازه سازی اطلاعات");
      std::shared_ptr<nakama::Session> restored =
          nakama::Session::Restore(engine::PlayerPrefs::GetString(AuthTokenKey, ""), refreshToken);
      // Three outcomes, tested in this order. With the clock at 1,000,000, a session that ends at
      // 990,000 leads to a device sign-in, one that ends at 1,050,000 is refreshed because it lies
      // before 1,086,400, and one that ends at 1,200,000 is used without asking the server.
      if (!restored || restored->HasExpired(Now())) {
        Log("Restored session is expired, will authenticate with device");
      } else if (restored->HasExpired(Now() + kOneDaySeconds)) {
        Log("Session close to expiry, refreshing...");
        OnChangeStatus.Invoke("دریافت دسترسی");
        // Turns the client's callback into something to co_await. The lambda holds the client, the
        // session and the variables by value, so they last as long as the call needs them.
        OnMainThread<SessionResult> refresh([signInClient, restored, vars](OnMainThread<SessionResult>::Done done) {
          signInClient->SessionRefresh(*restored, vars, [done = std::move(done)](const SessionResult& r) { done(r); });
        });
        const SessionResult refreshed = co_await refresh;
        if (life.expired()) co_return false;
        // An answer without an error can still carry a null session, so the pointer inside the
        // result is tested as well.
        if (refreshed.Ok() && *refreshed.value) {
          StoreTokens(**refreshed.value);
          Log("Session refreshed successfully");
          established = *refreshed.value;
        } else if (refreshed.Ok()) {
          Log("Session refresh returned null, will authenticate with device");
        } else {
          const std::string message = refreshed.error.message;
          // A ban ends the sign-in here. Any other refresh failure leaves `established` null and
          // falls through to the device sign-in.
          if (IsBanError(refreshed.error.code, message)) {
            HandleUserBan(message);
            co_return false;
          }
          Log("Session refresh failed (" + message + "), will authenticate with device");
        }
      } else {
        Log("Session is still valid, no refresh needed");
        established = restored;
      }
    } catch (const std::exception& e) {
      Log(std::string("Failed to restore session (") + e.what() + "), will authenticate with device");
    }
  }

  if (!established) {
    Log("Clearing old tokens before device authentication");
    // Removed before the attempt: if the device sign-in fails too, the next one goes straight to
    // the device ID and doesn't repeat the restore that just failed.
    engine::PlayerPrefs::DeleteKey(AuthTokenKey);
    engine::PlayerPrefs::DeleteKey(RefreshTokenKey);
    engine::PlayerPrefs::Save();
    Log("Authenticating with device ID...");
    OnChangeStatus.Invoke("ثبت نام ...");
    OnMainThread<SessionResult> signIn([signInClient, deviceId, vars](OnMainThread<SessionResult>::Done done) {
      signInClient->AuthenticateDevice(deviceId, std::nullopt, true, vars,
                                       [done = std::move(done)](const SessionResult& r) { done(r); });
    });
    const SessionResult signedIn = co_await signIn;
    if (life.expired()) co_return false;
    if (!signedIn.Ok()) {
      const std::string reason = ReasonOf(signedIn.error);
      if (IsBanError(signedIn.error.code, reason)) {
        HandleUserBan(reason);
        co_return false;
      }
      if (IsTemporaryFailure(signedIn.error.httpStatus, signedIn.error.code)) {
        // No answer (not started yet, restarting) or a refusal the server calls temporary: sign
        // in again with the reconnect loop's back-off, so the game syncs once the server is back.
        ReportOutage("Device authentication failed: " + signedIn.error.message);
        // Lets the reconnect loop sign in although there is no session; without this flag the loop
        // would only wait.
        _retrySignIn = true;
        // This sign-in may itself have been started by the loop. Calling StartReconnectLoop then
        // would set its back-off to the base interval again, so a running loop is left alone.
        if (!IsReconnectLoopRunning()) StartReconnectLoop();
      } else {
        // A lasting refusal doesn't set _retrySignIn, because asking again with the same data
        // would get the same answer.
        LogError("Device authentication failed: " + signedIn.error.message);
      }
      OnAuthenticationFailed.Invoke(reason);
      AnalyticsEvents::SendEvent("authenticate_nakama_failed", {{"reason", reason}});
      OnChangeStatus.Invoke("کاربر نامعتبر");
      co_return false;
    }
    if (!*signedIn.value) {
      LogError("Device authentication returned null");
      OnAuthenticationFailed.Invoke("failed");
      AnalyticsEvents::SendEvent("authenticate_nakama_failed", {{"reason", "auth_returned_null"}});
      co_return false;
    }
    StoreTokens(**signedIn.value);
    Log("Device authentication successful");
    established = *signedIn.value;
  }

  // Published only once the session is settled. From here on IsAuthenticated() is true for other
  // callers, even though the socket and the game data are still to come.
  session = established;
  Log("Session established");
  EndOutage();
  // The old socket is silenced before it is replaced. Otherwise its late close event would mark
  // the player offline and start a reconnect for a socket no longer in use.
  if (socket) DetachSocketHandlers(socket);
  socket = NewSocket();
  if (!socket) {
    LogError("Failed to create socket");
    co_return false;
  }
  // Has to come before the connect: the connected event is ignored while the link is not attached,
  // and isOnline would then stay false.
  AttachSocketHandlers(socket);
  Log("Socket created and handlers attached");
  // A failed connect is only logged. The game data below is requested with the client and the
  // session and is not given the socket, so it is still worth trying.
  try {
    co_await ConnectSocketInternalAsync(socket, session);
    Log("Socket connected successfully");
  } catch (const std::exception& e) {
    Log(std::string("Initial socket connection failed (") + e.what() + ") - reconnect loop will retry");
  }
  if (life.expired()) co_return false;
  OnChangeStatus.Invoke("در حال دریافت مشخصات حساب ...");
  try {
    // Awaited before the success event is posted, so listeners to that event run after the
    // game-data pass has ended.
    co_await NakamaGameDataHandler::InitializeAsync(client, session, config);
    Log("Game data initialized");
  } catch (const std::exception& e) {
    LogError(std::string("Failed to initialize game data: ") + e.what());
  }
  if (life.expired()) co_return false;
  const engine::Handle<NakamaManager> self(this);
  // Posted instead of called directly, so listeners run from the dispatcher and not in the middle
  // of this coroutine. The handle is tested again because the component may be gone by then.
  MainThreadDispatcher::Post([self] {
    if (!self) return;
    self->OnAuthenticationSuccess.Invoke();
    AnalyticsEvents::SendEvent("authenticate_nakama_success");
  });
  // Catches the case where the first connect failed. If a loop is already running, the call only
  // resets its back-off.
  if (!isOnline) {
    Log("Socket not connected after initialization, starting reconnect loop");
    StartReconnectLoop();
  }
  co_return true;
}

// Leaves the old session in place when the refresh fails, because one with a few minutes left
// still works. The caller has to test IsAuthenticated() afterwards, as ReconnectNowAsync does.
ServerTask<void> NakamaManager::TryRefreshSessionAsync() {
  const std::weak_ptr<int> life = life_;
  if (!session || !client) co_return;
  if (!session->HasExpired(Now() + kRefreshWindowSeconds)) co_return;
  Log("TryRefreshSessionAsync - session expired or expiring soon, refreshing silently.");
  const std::shared_ptr<nakama::Client> from = client;
  const std::shared_ptr<nakama::Session> current = session;
  OnMainThread<SessionResult> refresh([from, current](OnMainThread<SessionResult>::Done done) {
    from->SessionRefresh(*current, {}, [done = std::move(done)](const SessionResult& r) { done(r); });
  });
  try {
    const SessionResult refreshed = co_await refresh;
    if (life.expired()) co_return;
    // A session that is already expired on arrival is refused, so it can't replace a current one
    // that is still usable.
    if (refreshed.Ok() && *refreshed.value && !(*refreshed.value)->HasExpired(Now())) {
      session = *refreshed.value;
      StoreTokens(*session);
      Log("TryRefreshSessionAsync - session refreshed successfully.");
    } else if (refreshed.Ok()) {
      Log("TryRefreshSessionAsync - refresh returned null or expired session.");
    } else {
      Log("TryRefreshSessionAsync - refresh failed: " + refreshed.error.message);
    }
  } catch (const std::exception& e) {
    Log(std::string("TryRefreshSessionAsync - refresh failed: ") + e.what());
  }
}

// False means either that no custom ID is linked or that the question could not be answered. The
// two cases differ only in the error log.
std::shared_future<bool> NakamaManager::IsCustomIdLinkedAsync() {
  if (!client || !session) {
    LogError(std::string("Failed to check custom ID: ") + (client ? "no session" : "no client"));
    return ServerTask<bool>::FromResult(false).AsFuture();
  }
  using AccountResult = nakama::Result<nakama::Account>;
  const std::shared_ptr<nakama::Client> from = client;
  const std::shared_ptr<nakama::Session> current = session;
  // The client and session are parameters, not captures. Captures live in the lambda object, which
  // is gone when this function returns, while parameters are copied into the coroutine's own frame
  // and last until it ends.
  auto check = [](std::shared_ptr<nakama::Client> c, std::shared_ptr<nakama::Session> s) -> ServerTask<bool> {
    OnMainThread<AccountResult> read([c, s](OnMainThread<AccountResult>::Done done) {
      c->GetAccount(*s, [done = std::move(done)](const AccountResult& r) { done(r); });
    });
    try {
      const AccountResult account = co_await read;
      if (!account.Ok()) {
        LogError("Failed to check custom ID: " + account.error.message);
        co_return false;
      }
      co_return !account.value->custom_id.empty();
    } catch (const std::exception& e) {
      LogError(std::string("Failed to check custom ID: ") + e.what());
      co_return false;
    }
  };
  return check(from, current).AsFuture();
}

// The loop is stopped first so that it makes no new attempt with the session about to be dropped.
// If the loop itself ran the sign-in that reported the ban, it sees the stop request after its
// await and ends. The event is posted, and it reaches ShowBanDialog through the listener added in
// Awake.
void NakamaManager::HandleUserBan(const std::string& reason) {
  LogError("User has been banned: " + reason);
  StopReconnectLoop();
  ResetSocket();
  const engine::Handle<NakamaManager> self(this);
  MainThreadDispatcher::Post([self, reason] {
    if (self) self->OnUserBanned.Invoke(reason);
  });
}

void NakamaManager::ShowBanDialog(const std::string& reason) {
  LogError("Showing ban dialog. Reason: " + reason);
  if (DialogOpener* dialogs = DialogOpener::Instance()) {
    dialogs->ShowDialog(DialogType::BanAccountDlg, std::any(), DialogType::None);
  } else {
    LogError("DialogManagerTemp.Instance is null - cannot show ban dialog");
  }
}

// --- the socket ---

std::shared_ptr<nakama::Socket> NakamaManager::NewSocket() const {
  if (!client) return nullptr;
  return std::make_shared<nakama::Socket>(client->Options());
}

std::shared_ptr<NakamaManager::SocketLink> NakamaManager::LinkOf(const std::shared_ptr<nakama::Socket>& target) {
  // Links are keyed by the socket's address, and a new socket can be given the address of a
  // destroyed one. Removing dead entries first keeps it from inheriting the old link with its old
  // `attached` state.
  std::erase_if(links_, [](const auto& entry) { return entry.second->socket.expired(); });
  std::shared_ptr<SocketLink>& link = links_[target.get()];
  if (!link) {
    link = std::make_shared<SocketLink>();
    link->manager = engine::Handle<NakamaManager>(this);
    link->socket = target;
  }
  return link;
}

// Only opens the gate. The handlers themselves are handed to the socket in
// ConnectSocketInternalAsync, and they look at this flag when their events reach the main thread.
void NakamaManager::AttachSocketHandlers(const std::shared_ptr<nakama::Socket>& target) {
  if (!target) {
    LogError("Cannot attach handlers: socket is null");
    return;
  }
  LinkOf(target)->attached = true;
  Log("Socket handlers attached");
}

// Silences the events without closing the socket; a caller that wants it closed does that
// separately.
void NakamaManager::DetachSocketHandlers(const std::shared_ptr<nakama::Socket>& target) {
  if (!target) return;
  LinkOf(target)->attached = false;
}

void NakamaManager::OnSocketConnected() {
  Log("========== Socket Connected ==========");
  // Kept for OnSocketClosed, which uses it to judge how long the connection lasted. Unscaled time
  // is used, so a changed game speed doesn't distort the measure.
  _connectedAt = engine::Time::unscaledTimeAsDouble();
  EndOutage();
  UpdateOnlineState(true);
  isOnline = socket && socket->IsConnected();
  // Stopping leaves _currentReconnectInterval as it is. If this connection drops quickly, the
  // back-off continues from that value.
  StopReconnectLoop();
}

void NakamaManager::OnSocketClosed(const std::string& reason) {
  Log("========== Socket Closed: " + reason + " ==========");
  // A server that drops every connection at once must not be asked again at once, forever: the
  // back-off starts over only after a connection that stayed up.
  const bool stayedUp =
      _connectedAt >= 0 && engine::Time::unscaledTimeAsDouble() - _connectedAt >= STABLE_CONNECTION_SECONDS;
  // A negative value marks that no connection is being timed, so a second close without a connect
  // between them doesn't count as one that stayed up.
  _connectedAt = -1;
  UpdateOnlineState(false);
  // With the application paused, no loop is started; OnApplicationPause starts it on resume if the
  // player is still offline. Without a valid session there is nothing to reconnect with.
  if (IsAuthenticated() && !_isAppPaused) {
    Log("Starting reconnect loop due to disconnection");
    if (stayedUp) {
      StartReconnectLoop();
    } else {
      StartReconnectLoopAfterBackoff();
    }
  }
}

// Only a change of state raises an event, so repeated reports of the same state are silent. The
// field is set before the event, and a listener that reads it sees the new state.
void NakamaManager::UpdateOnlineState(bool online) {
  if (online == isOnline) return;
  isOnline = online;
  Log(online ? "Online state: ONLINE" : "Online state: OFFLINE");
  if (online) {
    OnConnectionRestored.Invoke();
  } else {
    OnConnectionLost.Invoke();
  }
}

// Returns normally when the socket is open and throws on a missing argument, a failed connect or a
// time-out. It doesn't replace the socket after a failure; callers that need a fresh one call
// RecreateSocketAsync.
ServerTask<void> NakamaManager::ConnectSocketInternalAsync(std::shared_ptr<nakama::Socket> target,
                                                     std::shared_ptr<nakama::Session> with) {
  if (!target) throw std::invalid_argument("socket");
  if (!with) throw std::invalid_argument("session");
  if (target->IsConnected()) co_return;
  const std::shared_ptr<SocketLink> link = LinkOf(target);
  // The connect's outcome: empty when it opened, else why it did not.
  // The socket is held weakly while the connect waits: its handlers hold this wait, and a
  // socket dropped meanwhile must be free to go.
  auto connect = [](std::weak_ptr<nakama::Socket> weak, std::shared_ptr<nakama::Session> w,
                    std::shared_ptr<SocketLink> l) -> ServerTask<std::string> {
    OnMainThread<std::string> opened([weak, w, l](OnMainThread<std::string>::Done done) {
      const std::shared_ptr<nakama::Socket> s = weak.lock();
      if (!s) {
        done("the socket was dropped");
        return;
      }
      struct Outcome {
        // The handlers run on the socket's thread, while a refused connect calls Finish from the
        // code that asked for it, so the shared fields are guarded.
        std::mutex mutex;
        OnMainThread<std::string>::Done done;
        std::string lastError;
        bool opened = false;
        // A frame clock on virtual time waits for the connect as long as the game's own guard.
        engine::RealIo::Ticket inFlight = engine::RealIo::Begin(std::chrono::seconds(CONNECT_TIMEOUT_SECONDS));
        // Only the first outcome counts: the exchange empties `done`, so the close that ends a
        // long-lived connection doesn't complete the same wait twice.
        void Finish(const std::string& why) {
          std::lock_guard lock(mutex);
          if (done) std::exchange(done, {})(why);
        }
      };
      auto outcome = std::make_shared<Outcome>();
      outcome->done = std::move(done);
      nakama::SocketHandlers handlers;
      // Both run on the socket's thread: the manager hears of them on the main thread.
      handlers.connected = [outcome, l] {
        {
          std::lock_guard lock(outcome->mutex);
          outcome->opened = true;
        }
        outcome->Finish("");
        MainThreadDispatcher::Post([l] {
          if (l->attached && l->manager) l->manager->OnSocketConnected();
        });
        // Ended last, after the outcome is delivered and the event is queued, so a virtual clock
        // doesn't move on before the game can see the result.
        outcome->inFlight.End();
      };
      handlers.error = [outcome](const std::string& error) {
        std::lock_guard lock(outcome->mutex);
        // Only remembered. The close handler delivers it, and prefers this text to the close
        // reason.
        outcome->lastError = error;
      };
      handlers.closed = [outcome, l](const net::WebSocketClose& close) {
        std::string why;
        bool wasOpen = false;
        {
          std::lock_guard lock(outcome->mutex);
          why = !outcome->lastError.empty() ? outcome->lastError : close.reason;
          wasOpen = outcome->opened;
        }
        // Finish takes an empty text as success, so a failed connect needs some text. A close with
        // code 1006 and no reason becomes "the socket closed (1006)".
        if (why.empty()) why = "the socket closed (" + std::to_string(close.code) + ")";
        outcome->Finish(why);
        // A connect that never opened is its caller's failure, not a lost connection.
        if (wasOpen) {
          MainThreadDispatcher::Post([l, why] {
            if (l->attached && l->manager) l->manager->OnSocketClosed(why);
          });
        }
        outcome->inFlight.End();
      };
      // If the socket refuses to start, this path has to finish the wait itself; otherwise the
      // caller would sit until the timer runs out.
      if (!s->Connect(*w, false, net::Timeout{30000}, std::move(handlers))) {
        outcome->Finish("a connection is already open or being made");
        outcome->inFlight.End();
      }
    });
    co_return co_await opened;
  };
  ServerTask<std::string> connecting = connect(std::weak_ptr<nakama::Socket>(target), with, link);
  ServerTask<void> timer = WaitSeconds(static_cast<float>(CONNECT_TIMEOUT_SECONDS));
  // Index 0 is the connect and index 1 the timer. When the timer wins, the connect isn't cancelled
  // here, and the socket may still be connecting when the exception reaches the caller.
  WhenAny<std::string, void> first(connecting, timer);
  const std::size_t which = co_await first;
  if (which == 1) {
    ReportOutage("Socket connection timed out after " + std::to_string(CONNECT_TIMEOUT_SECONDS) + "s");
    throw std::runtime_error("Socket connection timed out after " + std::to_string(CONNECT_TIMEOUT_SECONDS) +
                             " seconds");
  }
  const std::string failure = connecting.Result();
  if (!failure.empty()) throw std::runtime_error(failure);
}

// True only when the socket is connected on return. `autoReconnect` asks for the loop to be
// started after a failure; the loop itself passes false because it keeps its own schedule.
ServerTask<bool> NakamaManager::EnsureSocketConnectedAsync(bool autoReconnect) {
  const std::weak_ptr<int> life = life_;
  if (!session) {
    if (client) {
      Log("Cannot connect socket: session is null (user not authenticated yet)");
    } else {
      LogError("Cannot connect socket: both client and session are null (not initialized)");
    }
    co_return false;
  }
  if (!client) {
    LogError("Cannot connect socket: client is null (Nakama not initialized)");
    co_return false;
  }
  if (!socket) {
    socket = NewSocket();
    if (!socket) {
      LogError("Failed to create socket");
      co_return false;
    }
    AttachSocketHandlers(socket);
    Log("Socket created");
  }
  if (socket->IsConnected()) {
    Log("Socket already connected");
    co_return true;
  }
  if (IsReconnectLoopRunning() && !_loopAttempt) {
    // The loop's back-off decides when to connect again; another caller connecting at once
    // (a screen, the notification set-up) would hammer a server that drops every socket.
    Log("Reconnect loop running - the socket connects on its next attempt");
    co_return false;
  }
  if (socket->IsConnecting()) {
    Log("Socket connection already in progress, waiting with timeout...");
    // Holds the socket that was connecting at this moment. The member may be replaced during the
    // wait, and the answer must be about this one.
    const std::shared_ptr<nakama::Socket> waiting = socket;
    // 150 steps of 0.1 s make the 15 s named in the message below.
    for (int step = 0; step < 150 && waiting->IsConnecting() && !waiting->IsConnected(); ++step) {
      co_await WaitSeconds(0.1f);
      if (life.expired()) co_return false;
    }
    if (!waiting->IsConnecting() || waiting->IsConnected()) co_return waiting->IsConnected();
    ReportOutage("Connection attempt stuck after 15s, recreating socket");
    // The replacement isn't connected here, so the result is false and the next attempt opens it.
    co_await RecreateSocketAsync();
    co_return false;
  }
  // Carried out of the catch block because C++ does not allow co_await inside a handler, and the
  // recovery below has to await.
  std::string failure;
  try {
    co_await ConnectSocketInternalAsync(socket, session);
    co_return true;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (life.expired()) co_return false;
  ReportOutage("Socket connection failed: " + failure);
  // The next attempt starts from a new socket, so nothing left over from the failed connect can
  // affect it.
  co_await RecreateSocketAsync();
  if (life.expired()) co_return false;
  if (autoReconnect && !_isAppPaused && !isOnline) {
    Log("Starting reconnect loop after connection failure");
    StartReconnectLoop();
  }
  co_return false;
}

ServerTask<void> NakamaManager::RecreateSocketAsync() {
  const std::weak_ptr<int> life = life_;
  if (!client) {
    LogError("Cannot recreate socket: client is null");
    co_return;
  }
  Log("Recreating socket after failure");
  if (std::shared_ptr<nakama::Socket> old = socket) {
    // Detached before the close, so that closing it on purpose is not reported as a lost
    // connection.
    DetachSocketHandlers(old);
    if (old->IsConnected()) {
      try {
        // The close is asked for; its end is not waited on past a second.
        old->Close();
        // At most 10 steps of 0.1 s. `old` keeps the socket alive during the wait.
        for (int step = 0; step < 10 && old->IsConnected(); ++step) co_await WaitSeconds(0.1f);
      } catch (const std::exception& e) {
        Log(std::string("Error closing old socket during recreation: ") + e.what());
      }
      if (life.expired()) co_return;
    }
  }
  socket = NewSocket();
  if (socket) {
    AttachSocketHandlers(socket);
    Log("Socket recreated successfully");
  } else {
    LogError("Failed to recreate socket");
  }
}

// Makes its first attempt at once. If a loop is already running, only the stored interval changes:
// a wait in progress was started with the old value and runs to its end.
void NakamaManager::StartReconnectLoop() {
  _currentReconnectInterval = RECONNECT_BASE_INTERVAL_SECONDS;
  if (IsReconnectLoopRunning()) {
    Log("Reconnect loop already running — backoff reset");
    return;
  }
  StopReconnectLoop();
  _currentReconnectInterval = RECONNECT_BASE_INTERVAL_SECONDS;
  reconnect_ = std::make_shared<ReconnectLoop>();
  // The coroutine receives its own shared pointer, so StopReconnectLoop can drop the member while
  // the loop is still using the stop token.
  reconnect_->task = ReconnectLoopAsync(reconnect_);
  Log("Reconnect loop started");
}

void NakamaManager::StartReconnectLoopAfterBackoff() {
  if (IsReconnectLoopRunning()) return;
  StopReconnectLoop();
  // Doubles from at least the base interval, so an interval not yet set also works. With base b,
  // connections that drop at once are followed by waits of 2b, 4b, 8b and so on up to the maximum.
  _currentReconnectInterval = std::min(std::max(_currentReconnectInterval, RECONNECT_BASE_INTERVAL_SECONDS) * 2,
                                       RECONNECT_MAX_INTERVAL_SECONDS);
  reconnect_ = std::make_shared<ReconnectLoop>();
  reconnect_->waitFirst = true;
  reconnect_->task = ReconnectLoopAsync(reconnect_);
  Log("Reconnect loop started, first attempt in " + std::to_string(_currentReconnectInterval) + "s");
}

// Only asks for the end and forgets the loop; it doesn't wait. The coroutine leaves at its next
// check, or at once if it is in a wait that takes the stop token.
void NakamaManager::StopReconnectLoop() {
  if (reconnect_) reconnect_->stop.request_stop();
  reconnect_.reset();
}

// Each turn does one of two jobs: sign in again if there is no valid session and _retrySignIn is
// set, or connect the socket if there is one. If neither applies, for example while paused, it
// only waits for the interval and looks again.
ServerTask<void> NakamaManager::ReconnectLoopAsync(std::shared_ptr<ReconnectLoop> loop) {
  const std::weak_ptr<int> life = life_;
  const std::stop_token stop = loop->stop.get_token();
  Log("Reconnect loop running with exponential backoff");
  bool errored = false;
  if (loop->waitFirst) {
    try {
      co_await WaitSeconds(_currentReconnectInterval, stop);
    } catch (const TaskCanceled&) {
      if (!life.expired()) Log("Reconnect loop cancelled");
      co_return;
    }
  }
  while (!stop.stop_requested() && !life.expired()) {
    try {
      if (isOnline) {
        Log("Socket connected, exiting reconnect loop");
        break;
      }
      if (!_isAppPaused && !IsAuthenticated() && _retrySignIn && !_isAuthenticating) {
        if (Reachable()) {
          Log("Retrying sign-in (backoff: " + std::to_string(_currentReconnectInterval) + "s)...");
          const bool signedIn = co_await AuthenticateAsync();
          // Tested before the result is used, because the sign-in may have ended in a ban, which
          // stops this loop.
          if (life.expired() || stop.stop_requested()) break;
          if (signedIn) {
            _retrySignIn = false;
            // The server has answered, so the socket attempts that may follow begin with the short
            // interval and don't inherit the waits of the outage.
            _currentReconnectInterval = RECONNECT_BASE_INTERVAL_SECONDS;
            if (isOnline) break;
          } else {
            _currentReconnectInterval = std::min(_currentReconnectInterval * 2, RECONNECT_MAX_INTERVAL_SECONDS);
          }
        }
      } else if (!_isAppPaused && IsAuthenticated() && !_isReconnecting) {
        // Without a device network no attempt is made and the interval stays as it is, so time
        // spent without a network doesn't lengthen the later waits.
        if (Reachable()) {
          Log("Attempting to reconnect socket (backoff: " + std::to_string(_currentReconnectInterval) + "s)...");
          // Raised only around the call, not the await. The task runs up to its first suspension
          // inside the call and so passes the test for a running loop, while other callers that
          // arrive during the wait are still turned away.
          _loopAttempt = true;
          const ServerTask<bool> attempt = EnsureSocketConnectedAsync(false);
          _loopAttempt = false;
          const bool connected = co_await attempt;
          if (life.expired() || stop.stop_requested()) break;
          if (connected) {
            // The back-off starts over once the connection has stayed up (OnSocketClosed).
            Log("Reconnection successful");
            break;
          }
          // Doubles the wait and shifts it by up to half a second, so that many clients cut off
          // together don't all return at the same moment. An interval of 4 becomes 7.5 to 8.5,
          // limited by the maximum.
          _currentReconnectInterval = std::min(_currentReconnectInterval * 2 + engine::Random::Range(-0.5f, 0.5f),
                                               RECONNECT_MAX_INTERVAL_SECONDS);
          Log("Reconnection failed, next attempt in " + std::to_string(_currentReconnectInterval) + "s");
        } else {
          Log("Network not reachable, waiting " + std::to_string(_currentReconnectInterval) + "s before retry");
        }
      } else if (isOnline) {
        Log("Socket connected, exiting reconnect loop");
        break;
      }
      co_await WaitSeconds(_currentReconnectInterval, stop);
    } catch (const TaskCanceled&) {
      Log("Reconnect loop cancelled");
      break;
    } catch (const std::exception& e) {
      if (life.expired()) break;
      LogError(std::string("Error in reconnect loop: ") + e.what());
      // Noted here and handled after the catch block, since the wait it leads to can't be awaited
      // inside a handler.
      errored = true;
    }
    if (errored) {
      // One interval is the price of an error; a stop during it still ends the loop.
      errored = false;
      bool canceled = false;
      try {
        co_await WaitSeconds(_currentReconnectInterval, stop);
      } catch (const TaskCanceled&) {
        canceled = true;
      }
      if (canceled || life.expired()) break;
    }
  }
  if (!life.expired()) Log("Reconnect loop stopped");
}

// The serialized way to reconnect on demand: refresh the session if needed, replace the socket
// unless it is connected, then connect. While _isReconnecting is set, the loop makes no socket
// attempt of its own.
ServerTask<bool> NakamaManager::ReconnectNowAsync() {
  const std::weak_ptr<int> life = life_;
  if (isOnline) {
    Log("ReconnectNowAsync: already online");
    co_return true;
  }
  if (_isReconnecting) {
    Log("ReconnectNowAsync: another reconnect in progress — waiting");
    // Counts milliseconds in steps of 100, so a caller waits at most 120 steps, about 12 s, and
    // then reports whatever state it finds.
    for (int waited = 0; waited < 12000 && _isReconnecting; waited += 100) {
      co_await WaitSeconds(0.1f);
      if (life.expired()) co_return false;
    }
    co_return isOnline;
  }
  if (!Reachable()) {
    Log("ReconnectNowAsync: device has no internet reachability");
    co_return false;
  }
  if (!session || !client) {
    Log("ReconnectNowAsync: no session — falling back to full authenticate");
    co_return co_await AuthenticateAsync();
  }
  _isReconnecting = true;
  bool result = false;
  std::string failure;
  bool failed = false;
  try {
    Log("ReconnectNowAsync: starting serialized reconnect");
    // Comes before the socket work because the socket connects with the session: one about to
    // expire is renewed first.
    co_await TryRefreshSessionAsync();
    if (life.expired()) co_return false;
    if (!IsAuthenticated()) {
      LogError("ReconnectNowAsync: session is invalid after refresh — cannot reconnect");
    } else {
      // With the next test, only a socket that is already connected is kept. That one makes the
      // connect below return at once, and the online flag is then corrected.
      bool replace = !socket || (!socket->IsConnected() && !socket->IsConnecting());
      if (socket && socket->IsConnecting() && !socket->IsConnected()) {
        Log("ReconnectNowAsync: socket stuck in IsConnecting — recreating");
        replace = true;
      }
      if (replace) co_await RecreateSocketAsync();
      if (life.expired()) co_return false;
      if (!socket) {
        LogError("ReconnectNowAsync: failed to create socket");
      } else {
        co_await ConnectSocketInternalAsync(socket, session);
        if (life.expired()) co_return false;
        // The connected event is posted to the main thread and may not have run yet. Setting the
        // state here makes the result right, and the later event then finds no change to report.
        if (socket->IsConnected() && !isOnline) UpdateOnlineState(true);
        Log(std::string("ReconnectNowAsync: finished — IsOnline=") + (isOnline ? "True" : "False"));
        result = isOnline;
      }
    }
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  }
  if (life.expired()) co_return false;
  // Cleared after both success and failure. The earlier returns inside the try block happen only
  // when the component is gone and the flag no longer matters.
  _isReconnecting = false;
  if (failed) {
    Log("ReconnectNowAsync failed: " + failure);
    if (IsAuthenticated() && !_isAppPaused && !isOnline) StartReconnectLoop();
    co_return false;
  }
  co_return result;
}

// Catches what the attempt throws, because OnDeviceNetworkRestored starts it without awaiting it
// and nobody would see the exception.
ServerTask<void> NakamaManager::TriggerImmediateReconnectAsync() {
  Log("Triggering immediate reconnection attempt");
  try {
    co_await ReconnectNowAsync();
  } catch (const std::exception& e) {
    Log(std::string("Immediate reconnection attempt failed: ") + e.what());
  }
}

// Drops the session as well as the socket, so ReconnectNowAsync falls back to a full sign-in
// afterwards. The stored tokens are not touched.
void NakamaManager::ResetSocket() {
  if (socket) DetachSocketHandlers(socket);
  socket.reset();
  session.reset();
  UpdateOnlineState(false);
  Log("Socket and session reset");
}

void NakamaManager::SubscribeToNetworkEvents() {
  ConnectionStateHandler* monitor = ConnectionStateHandler::Instance();
  if (!monitor) {
    LogError("ConnectionStateHandler.Instance is null - cannot subscribe to network events");
    return;
  }
  // Removes earlier listeners first, so subscribing twice doesn't make each event arrive twice.
  UnsubscribeFromNetworkEvents();
  const engine::Handle<NakamaManager> self(this);
  restoredToken_ = monitor->OnConnectionRestored.Add([self] {
    if (self) self->OnDeviceNetworkRestored();
  });
  lostToken_ = monitor->OnConnectionLost.Add([self] {
    if (self) self->Log("========== Device network lost (handler) ==========");
  });
  Log("Subscribed to device network events");
}

void NakamaManager::UnsubscribeFromNetworkEvents() {
  ConnectionStateHandler* monitor = ConnectionStateHandler::Instance();
  if (!monitor) return;
  monitor->OnConnectionRestored.Remove(restoredToken_);
  monitor->OnConnectionLost.Remove(lostToken_);
  restoredToken_ = lostToken_ = 0;
  Log("Unsubscribed from device network events");
}

void NakamaManager::OnDeviceNetworkRestored() {
  Log("========== Device network restored (handler) ==========");
  Log("========== Device network restored, triggering immediate reconnect ==========");
  if (isOnline) {
    Log("Already online, no reconnection needed");
    return;
  }
  if (IsAuthenticated()) {
    // Nothing is lost by returning here: OnApplicationPause starts the loop on resume if the
    // player is still offline.
    if (_isAppPaused) {
      Log("App is paused — will reconnect on resume");
      return;
    }
    StartReconnectLoop();
    if (_isReconnecting) {
      Log("Manual reconnect already in progress — skipping duplicate immediate attempt");
    } else {
      TriggerImmediateReconnectAsync();
    }
    return;
  }
  Log("Not authenticated — attempting full authenticate");
  // Not awaited. If a sign-in is already running, this call only waits for that one.
  AuthenticateAsync();
}

ServerTask<NakamaConnectionHealthResult> NakamaManager::CheckConnectionHealthAsync() {
  const std::weak_ptr<int> life = life_;
  NakamaConnectionHealthResult result;
  result.HasValidSession = IsAuthenticated();
  result.HasConnectedSocket = socket && socket->IsConnected();
  // The probe runs even when the session or socket is already known to be bad, so the log line
  // below shows all three findings. The reason names the first problem in the order session,
  // socket, server.
  result.HealthcheckOk = co_await CheckHealthcheckEndpointAsync();
  if (!result.HasValidSession) {
    result.Reason = "session_invalid";
  } else if (!result.HasConnectedSocket) {
    result.Reason = "socket_disconnected";
  } else {
    result.IsHealthy = result.HealthcheckOk;
    result.Reason = result.HealthcheckOk ? "healthy" : "healthcheck_failed";
  }
  auto flag = [](bool b) { return b ? std::string("True") : std::string("False"); };
  engine::Debug::Log("[NakamaHealth] HasValidSession=" + flag(result.HasValidSession) +
                     ", HasConnectedSocket=" + flag(result.HasConnectedSocket) +
                     ", HealthcheckOk=" + flag(result.HealthcheckOk) + ", IsHealthy=" + flag(result.IsHealthy) +
                     ", Reason=" + result.Reason);
  // The finding also becomes the online state: a failed probe marks the player offline and raises
  // OnConnectionLost even while the socket is connected.
  if (!life.expired()) UpdateOnlineState(result.IsHealthy);
  co_return result;
}

ServerTask<bool> NakamaManager::CheckHealthcheckEndpointAsync() {
  if (!Reachable()) {
    Log("Healthcheck skipped: device network not reachable");
    co_return false;
  }
  const NakamaConfig config = NakamaConfig::GetDefault();
  const std::string url = nakama::Client::HealthCheckUrl(config.scheme, config.host, config.port);
  try {
    nakama::ClientOptions options = OptionsOf(config);
    options.timeout = net::Timeout{2000};
    // A separate client carries the shorter limit, so the calls of the main one keep theirs. The
    // probe needs no session.
    auto probe = std::make_shared<nakama::Client>(options);
    using Health = nakama::Result<nakama::Done>;
    OnMainThread<Health> check([probe](OnMainThread<Health>::Done done) {
      probe->HealthCheck([done = std::move(done)](const Health& r) { done(r); });
    });
    const Health answer = co_await check;
    const bool ok = answer.Ok();
    const int status = ok ? 200 : answer.error.httpStatus;
    engine::Debug::Log("[NakamaHealth] Healthcheck url=" + url + " responseCode=" + std::to_string(status) +
                       " success=" + (ok ? "True" : "False"));
    if (!ok) {
      Log("Healthcheck failed. Url=" + url + ", ResponseCode=" + std::to_string(status) +
          ", Error=" + answer.error.message);
    }
    co_return ok;
  } catch (const std::exception& e) {
    Log("Healthcheck exception. Url=" + url + ", Error=" + e.what());
    co_return false;
  }
}

ServerTask<void> NakamaManager::CloseSocketWithTimeoutAsync() {
  // After this line only the local copy is used, not a member. DisconnectAndCleanup can therefore
  // start the task without awaiting it, even when the component is about to go.
  const std::shared_ptr<nakama::Socket> closing = socket;
  if (!closing) co_return;
  try {
    closing->Close();
    // 20 steps of 0.1 s: the close gets about 2 s before the warning.
    for (int step = 0; step < 20 && closing->IsConnected(); ++step) co_await WaitSeconds(0.1f);
    if (closing->IsConnected()) engine::Debug::LogWarning(std::string(kPrefix) + "Socket close timed out");
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string(kPrefix) + "Error closing socket: " + e.what());
  }
}

void NakamaManager::DisconnectAndCleanup() {
  Log("Disconnecting and cleaning up...");
  StopReconnectLoop();
  if (socket) {
    // Detached first, so the close that follows doesn't reach OnSocketClosed and start a new
    // reconnect loop. The offline state is set directly below instead.
    DetachSocketHandlers(socket);
    if (socket->IsConnected()) CloseSocketWithTimeoutAsync();
  }
  UpdateOnlineState(false);
  Log("Cleanup complete");
}

void NakamaManager::OnApplicationPause(bool paused) {
  // The loop isn't stopped on a pause; it reads this flag on each turn and makes no attempt while
  // it is set.
  _isAppPaused = paused;
  if (paused) {
    Log("App paused - reconnect loop will pause on next iteration");
    return;
  }
  Log("App resumed - checking if reconnection needed");
  if (!isOnline) {
    Log("App resumed while offline - starting reconnect loop");
    StartReconnectLoop();
  }
}

void NakamaManager::OnApplicationQuit() {
  // OnDestroy reads this flag to tell a normal shutdown from a component destroyed while the game
  // goes on.
  _isQuitting = true;
  // The last push goes while the connection is still up.
  OnQuitting.Invoke();
  Log("Application quitting, cleaning up...");
  DisconnectAndCleanup();
}

void NakamaManager::OnDestroy() {
  // A duplicate never subscribed to anything, and it must not release the instance or clean up for
  // the one that holds it.
  if (!IsInstance()) return;
  Log("OnDestroy called - Frame: " + std::to_string(_lastSceneChangeFrame) +
      ", Quitting: " + (_isQuitting ? "True" : "False") + ", IsEditor: False");
  engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedToken_);
  engine::SceneManager::RemoveSceneUnloadedListener(sceneUnloadedToken_);
  UnsubscribeFromNetworkEvents();
  OnUserBanned.Remove(banToken_);
  if (_isQuitting) {
    Log("Application quitting - performing cleanup");
    // A second pass after OnApplicationQuit changes little: the loop is already gone, the state is
    // already offline, and a close is asked for only if the socket is still connected.
    DisconnectAndCleanup();
  } else {
    LogError(
        "OnDestroy called but not quitting! This may indicate a problem. Preserving connection to prevent data "
        "loss.");
  }
  // The object is gone either way: the coroutines and the socket's late events stop here.
  StopReconnectLoop();
  // Events already queued for the main thread test this flag and do nothing.
  for (auto& [key, link] : links_) link->attached = false;
  // Makes the weak copies held by waiting coroutines expire, so each of them leaves at its next
  // life check.
  life_.reset();
  ReleaseInstance();
}

}  // namespace game
