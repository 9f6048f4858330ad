// The online start-up, its bounded wait, and the pushes on pause and quit.
#include "online/core/NakamaInitializer.h"

#include <sstream>
#include <string>
#include <utility>

#include "core/app/MainThreadDispatcher.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"
#include "online/core/ConnectionStateHandler.h"
#include "online/core/NakamaManager.h"
#include "online/core/StorageSyncManager.h"
#include "online/core/ServerTask.h"

namespace game {
namespace {

constexpr const char* kPrefix = "[NakamaInitializer] ";

}  // namespace

// Nothing here assigns _instance. Awake does so for the new component, so the returned pointer is
// only set if Awake ran during AddComponent.
NakamaInitializer* NakamaInitializer::Instance() {
  if (!_instance) {
    engine::GameObject& carrier = engine::GameObject::Create("[NakamaInitializer]");
    NakamaInitializer& made = carrier.AddComponent<NakamaInitializer>();
    if (!made._preventAutoInit) made.StartInitialization();
  }
  return _instance.get();
}

void NakamaInitializer::SetStartup(Startup startup) { startupOverride_ = std::move(startup); }

void NakamaInitializer::SetNotificationSetUp(NotificationSetUp setUp) { notificationSetUp_ = std::move(setUp); }

// The first component to wake keeps the role. A later one destroys itself before it touches the
// shared pointer or asks for persistence, so the running start-up is left alone.
void NakamaInitializer::Awake() {
  if (_instance && _instance.get() != this) {
    // Only the component goes: the object may be the boot object, which has more to do.
    engine::Object::Destroy(this);
    return;
  }
  _instance = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

// Covers a component placed in a scene, which did not come through Instance(). _preventAutoInit
// has to be tested here because StartInitialization itself ignores it; InitializeManually sets it
// and then calls that method.
void NakamaInitializer::Start() {
  if (!_isInitialized && !_isInitializing && !_preventAutoInit) StartInitialization();
}

// A duplicate that Awake turned away is destroyed too, and it must not clear the pointer to the
// component that won.
void NakamaInitializer::OnDestroy() {
  if (_instance.get() == this) _instance.reset();
}

void NakamaInitializer::Log(const std::string& message) const {
  if (_debugLogging) engine::Debug::Log(kPrefix + message);
}

void NakamaInitializer::LogError(const std::string& message) { engine::Debug::LogError(kPrefix + message); }

void NakamaInitializer::StartInitialization() {
  if (_isInitialized || _isInitializing || !enableNakama) return;
  // Set before the coroutine starts, so a second request arriving during its first steps is turned
  // away. The routine clears it on each of its own exits.
  _isInitializing = true;
  startup_ = StartCoroutine(startupOverride_ ? RunStartup(startupOverride_) : InitializeRoutine());
}

// Takes the function by value: the coroutine keeps its own copy, so a SetStartup call between two
// frames cannot destroy the one that is running. Only _isInitializing is cleared; _isInitialized
// stays false, and InitializeManually then leaves through its "no longer initializing" test.
engine::Routine NakamaInitializer::RunStartup(Startup startup) {
  co_await startup(*this);
  _isInitializing = false;
}

// Steps 1 to 4 are required: a failure there clears _isInitializing and leaves _isInitialized
// false, so StartInitialization can be called again. Steps 5 and 6 only log a failure. The monitor
// and the dispatcher come before NakamaManager because that one subscribes to the first in its
// Awake and posts events through the second.
engine::Routine NakamaInitializer::InitializeRoutine() {
  // Read this early only for the log switch. A configuration that fails to load is tolerated here,
  // since step 3 loads it again and stops the start-up if it still fails.
  try {
    _debugLogging = NakamaConfig::GetDefault().debugLogging;
  } catch (const std::exception&) {
    _debugLogging = false;
  }
  Log("========== Starting Nakama initialization ==========");
  co_await engine::WaitForSeconds{initializationDelay};

  Log("Step 1: Initializing ConnectionStateHandler");
  _connectionHandler = ConnectionStateHandler::Instance();
  if (!_connectionHandler) {
    LogError("Failed to create ConnectionStateHandler");
    _isInitializing = false;
    co_return;
  }
  _connectionHandler->Initialize();
  Log("ConnectionStateHandler initialized (always-on monitoring active)");

  Log("Step 2: Initializing MainThreadDispatcher");
  _dispatcher = MainThreadDispatcher::Instance();
  if (!_dispatcher) {
    LogError("Failed to create MainThreadDispatcher");
    _isInitializing = false;
    co_return;
  }
  Log("MainThreadDispatcher ready");

  Log("Step 3: Loading NakamaConfig");
  try {
    _config = NakamaConfig::GetDefault();
  } catch (const std::exception&) {
    _config.reset();
  }
  if (!_config) {
    LogError("Failed to load NakamaConfig");
    _isInitializing = false;
    co_return;
  }
  _debugLogging = _config->debugLogging;
  Log("Config loaded: " + _config->host + ":" + std::to_string(_config->port));

  Log("Step 4: Initializing NakamaManager");
  _nakamaManager = NakamaManager::instance();
  if (!_nakamaManager) {
    LogError("Failed to create NakamaManager");
    _isInitializing = false;
    co_return;
  }
  if (_config->host.empty()) {
    // No server to reach (the tests' setting): one line, and the game goes on offline.
    engine::Debug::Log(std::string(kPrefix) + "No game server address set (nakama.host); playing offline");
  } else {
    // The task is polled once per frame, so the game keeps running during sign-in. Result() can
    // rethrow what the task threw, hence the try block after the loop.
    const ServerTask<bool> signIn = _nakamaManager->Initialize();
    while (!signIn.IsDone()) co_await engine::NextFrame{};
    bool online = false;
    try {
      online = signIn.Result();
    } catch (const std::exception&) {
      online = false;
    }
    // The handle is tested again because frames have passed since step 4 and the manager may be
    // gone.
    if (online && _nakamaManager) {
      Log(std::string("NakamaManager initialized - :  Online: ") + (_nakamaManager->IsOnline() ? "True" : "False"));
    } else {
      LogError("NakamaManager initialization failed (offline or server issue) - will auto-retry when network restores");
      Log("Continuing initialization to set up other subsystems...");
    }
  }

  Log("Step 5: Initializing StorageSyncManager");
  _syncManager = StorageSyncManager::Instance();
  if (!_syncManager) {
    LogError("Failed to create StorageSyncManager");
  } else {
    _syncManager->Initialize(_nakamaManager.get(), *_config, _connectionHandler.get());
    Log("StorageSyncManager initialized");
  }

  Log("Step 6: Initializing NakamaNotificationManager");
  // With no set-up function installed the && stops at once and the result is false. That is logged
  // as a failure, but the start-up still completes.
  _notificationManager = notificationSetUp_ && notificationSetUp_(_nakamaManager.get(), *_config);
  if (!_notificationManager) {
    LogError("Failed to create NakamaNotificationManager");
  } else {
    Log("NakamaNotificationManager initialized");
  }

  // Reached after a failed sign-in as well: the flag means that the steps were run, not that the
  // player is online. The pause and quit pushes therefore test IsOnline() separately.
  _isInitialized = true;
  _isInitializing = false;
  Log("========== Nakama initialization complete ==========");

  // Runs after the flags are set, so a caller waiting in InitializeManually is not held up by this
  // extra half second.
  if (syncOnStartup && _nakamaManager && _nakamaManager->IsOnline()) {
    co_await engine::WaitForSeconds{0.5f};
    Log("Performing initial sync");
    if (UserDataManager* records = UserDataManager::Existing()) records->Save(false);
  }
}

engine::Routine NakamaInitializer::InitializeManually(float timeoutSeconds) {
  _preventAutoInit = true;
  if (_isInitialized) co_return;
  // The component can be destroyed between two frames, so each turn of the loops tests this handle
  // before it reads a member.
  const engine::Handle<NakamaInitializer> self(this);
  float waited = 0.0f;
  if (_isInitializing) {
    while (self && self->_isInitializing && waited < timeoutSeconds) {
      co_await engine::NextFrame{};
      waited += engine::Time::deltaTime();
    }
    co_return;
  }
  // Does nothing when enableNakama is false; the loop below then finds neither flag set and
  // returns on its first turn.
  StartInitialization();
  while (self) {
    if (self->_isInitialized) {
      self->Log("Nakama initialization completed successfully");
      co_return;
    }
    if (!self->_isInitializing) co_return;
    // The start delay counts towards the limit: with 2 s of delay and a limit of 10, about 8 s
    // remain for the steps. Reaching the limit ends only this wait, and the start-up goes on.
    if (waited >= timeoutSeconds) {
      std::ostringstream limit;
      limit << timeoutSeconds;
      LogError("Nakama initialization timed out after " + limit.str() + " seconds");
      co_return;
    }
    co_await engine::NextFrame{};
    waited += engine::Time::deltaTime();
  }
}

void NakamaInitializer::OnApplicationPause(bool paused) {
  if (!paused || !_isInitialized || !_syncManager || !_nakamaManager || !_nakamaManager->IsOnline()) return;
  Log("App pausing - pushing data to server");
  if (UserDataManager::Existing() != nullptr) _syncManager->ManualPushAsync("App pausing");
}

void NakamaInitializer::OnApplicationQuit() {
  if (!_isInitialized || !_syncManager || !_nakamaManager) return;
  Log("App quitting - pushing data to server");
  if (UserDataManager::Existing() != nullptr && _nakamaManager->IsOnline()) {
    _syncManager->ManualPushAsync("App quitting");
  }
}

// Unlike the pause and quit pushes, this one does not test IsOnline() and leaves an offline push
// to the sync manager.
void NakamaInitializer::PushAllData() {
  if (!_isInitialized || !_syncManager) {
    LogError("Not initialized - cannot push data");
    return;
  }
  Log("Manual push triggered");
  if (UserDataManager::Existing() != nullptr) _syncManager->ManualPushAsync("Manual push from NakamaInitializer");
}

void NakamaInitializer::SyncAll() {
  if (!_isInitialized || !_syncManager) {
    LogError("Not initialized - cannot sync");
    return;
  }
  Log("Manual smart sync triggered");
  if (UserDataManager* records = UserDataManager::Existing()) records->Save(false);
}

}  // namespace game
