// The online start-up: begun by itself on the first frame (unless prevented) or awaited with a
// time limit by the boot sequence. Until the game server layer is built the start-up brings up
// only the reachability monitor and the main-thread dispatcher, and the game stays offline.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace game {

class NakamaInitializer : public engine::Component {
 public:
  // Seconds between the first frame and the start of the online services.
  static constexpr float kStartDelaySeconds = 2.0f;

  // The initialiser; when none exists, made on the persistent carrier "[NakamaInitializer]".
  // Main thread only.
  static NakamaInitializer* Instance();

  // True once the online start-up has completed.
  bool isInitialized = false;
  // A start-up routine is running.
  bool IsInitializing() const { return startup_.isRunning(); }

  // Prevents the automatic start, starts the start-up when none was begun, and waits frame by
  // frame while it runs and less than `timeoutSeconds` of scaled frame time have passed. Never
  // fails and never cancels the start-up; a time-out is logged.
  engine::Routine InitializeManually(float timeoutSeconds);

  // The body of the start-up (the game server layer, or a test's stand-in); an empty one goes
  // back to the built-in start-up. Its routine runs on the initialiser.
  using Startup = std::function<engine::Routine(NakamaInitializer& initializer)>;
  static void SetStartup(Startup startup);

 protected:
  // Stores the instance and keeps the object across scene loads.
  void Awake() override;
  // Begins the start-up unless the automatic start was prevented.
  void Start() override;
  void OnDestroy() override;

 private:
  void BeginStartup();
  engine::Routine DefaultStartup();

  bool autoStartPrevented_ = false;
  bool startupBegun_ = false;
  engine::Coroutine startup_;

  static inline Startup startupOverride_;
  static inline engine::Handle<NakamaInitializer> instance_;
};

}  // namespace game
