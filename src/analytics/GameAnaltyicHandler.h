// The start-up scene's component that starts the analytics client, once: waking and starting
// both ask, and only the first initialises.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class GameAnaltyicHandler : public engine::Component {
 public:
  // Initialises the client unless its initialisation was already called; a failure is logged
  // and the game goes on without analytics.
  void Initialize();

  // The tracking-permission listener's answers: each initialises the client directly.
  void GameAnalyticsATTListenerNotDetermined() { StartClient(Check::None); }
  void GameAnalyticsATTListenerRestricted() { StartClient(Check::None); }
  void GameAnalyticsATTListenerDenied() { StartClient(Check::None); }
  void GameAnalyticsATTListenerAuthorized() { StartClient(Check::None); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  enum class Check { None, AlreadyInitialized };
  static void StartClient(Check check);
};

}  // namespace game
