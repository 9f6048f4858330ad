// The device-reachability monitor on its hidden carrier: samples whether the device has any
// network every `checkInterval` seconds and raises one event when the state flips. Says nothing
// about the game server.
#pragma once

#include <functional>

#include "core/app/SingletonComponent.h"
#include "core/events/GameEvent.h"
#include "engine/objects/Component.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/system/NetworkReachability.h"
#include "engine/loop/Routine.h"

namespace game {

class ConnectionStateHandler : public engine::Component, public SingletonComponent<ConnectionStateHandler, InstancePolicy::KeepFirst> {
 public:
  using ReachabilityProbe = std::function<engine::NetworkReachability()>;

  // The monitor on "[ConnectionStateHandler]", kept across scene loads; made when missing.
  // Main thread only.
  static ConnectionStateHandler* Instance();

  // Where samples come from: the engine's reachability state, refreshed first from this probe
  // when one is set (the app sets the device's own; tests set their own or none).
  static void SetReachabilityProbe(ReachabilityProbe probe);

  float checkInterval = 5.0f;
  bool IsDeviceOnline() const { return isDeviceOnline_; }
  // Raised on the main thread, inside the sample that saw the flip.
  GameEvent<> OnConnectionRestored;
  GameEvent<> OnConnectionLost;

  // Takes the first sample (no event) and starts the poll; a second call does nothing.
  void Initialize();
  // One fresh sample: true when any network path exists (mobile data counts).
  bool CheckDeviceOnline() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Monitor();
  // The monitor's log hook; it writes nothing.
  void Log(const std::string& message) const;

    bool _isInitialized = false;
  bool _wasDeviceOnline = false;
  bool isDeviceOnline_ = false;
  engine::Coroutine _monitorCoroutine;
};

}  // namespace game
