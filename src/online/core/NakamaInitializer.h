// The online start-up: brings the online services up in a fixed order, once per process, 2 s
// after the first frame (or when the boot sequence asks, with a time limit), and pushes the
// player's save when the application goes to the background or quits while online.
#pragma once

#include <functional>
#include <optional>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "online/core/NakamaConfig.h"

namespace game {

class ConnectionStateHandler;
class MainThreadDispatcher;
class NakamaManager;
class StorageSyncManager;

class NakamaInitializer : public engine::Component, public SingletonComponent<NakamaInitializer, InstancePolicy::FirstWins> {
 public:
  // The start-up component; when none exists, made on the persistent carrier
  // "[NakamaInitializer]" (which starts it unless automatic starts were prevented).
  static NakamaInitializer* Instance();

  bool enableNakama = true;
  bool syncOnStartup = true;
  float initializationDelay = 2.0f;

  bool IsInitialized() const { return _isInitialized; }
  bool IsInitializing() const { return _isInitializing; }
  StorageSyncManager* SyncManager() const { return _syncManager.get(); }
  NakamaManager* GetNakamaManager() const { return _nakamaManager.get(); }

  // Starts the start-up routine unless it ran to its end, runs, or is disabled.
  void StartInitialization();
  // Prevents the automatic start, starts the start-up when none runs, and waits frame by frame
  // while it runs and less than `timeoutSeconds` of game time have passed. Never fails and never
  // cancels the start-up.
  engine::Routine InitializeManually(float timeoutSeconds);
  void PushAllData();
  void SyncAll();
  void SetEnabled(bool enabled) { enableNakama = enabled; }

  // Replaces the body of the start-up (a test's stand-in); empty goes back to the real one.
  using Startup = std::function<engine::Routine(NakamaInitializer& initializer)>;
  static void SetStartup(Startup startup);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // How long a quit waits for its last push (the server call's own time-out and a second).
  static constexpr double kQuitPushSeconds = 6.0;
  // Once per quit, before the connection closes: the last push, waited for.
  void PushBeforeQuit();
  engine::Routine InitializeRoutine();
  engine::Routine RunStartup(Startup startup);
  void Log(const std::string& message) const;
  static void LogError(const std::string& message);

    engine::Handle<MainThreadDispatcher> _dispatcher;
  engine::Handle<NakamaManager> _nakamaManager;
  engine::Handle<ConnectionStateHandler> _connectionHandler;
  engine::Handle<StorageSyncManager> _syncManager;
  bool _notificationManager = false;
  std::optional<NakamaConfig> _config;
  bool _debugLogging = false;
  bool _isInitialized = false;
  bool _isInitializing = false;
  bool _preventAutoInit = false;
  bool _quitPushed = false;
  int quittingToken_ = 0;
  engine::Coroutine startup_;

  static inline Startup startupOverride_;
};

}  // namespace game
