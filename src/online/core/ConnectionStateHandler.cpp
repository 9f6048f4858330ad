// The device-reachability monitor.
#include "online/core/ConnectionStateHandler.h"

#include <string>
#include <utility>

#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Waits.h"

namespace game {
namespace {

// Keeps one record of whether the device has a network and reports a flip as an event. The
// component that holds the instance takes a first sample in Start without raising anything; a
// routine then samples again after each interval and compares the result with the sample before.
// The probe is shared by all instances and sits in a function-local static, so it can be set
// before a monitor exists.
ConnectionStateHandler::ReachabilityProbe& Probe() {
  static ConnectionStateHandler::ReachabilityProbe probe;
  return probe;
}

// 5.0 prints as "5.000000", loses its trailing zeros to become "5." and then the point, giving
// "5"; 0.25 ends as "0.25".
std::string Seconds(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

ConnectionStateHandler* ConnectionStateHandler::Instance() { return &CurrentOrCreate("[ConnectionStateHandler]"); }

void ConnectionStateHandler::SetReachabilityProbe(ReachabilityProbe probe) { Probe() = std::move(probe); }

void ConnectionStateHandler::Awake() {
  if (!ClaimInstance()) return;
}

void ConnectionStateHandler::Start() {
  // A copy that did not get the instance in Awake starts no poll here.
  if (IsInstance()) Initialize();
}

void ConnectionStateHandler::OnDestroy() {
  if (_monitorCoroutine) StopCoroutine(_monitorCoroutine);
  ReleaseInstance();
}

bool ConnectionStateHandler::CheckDeviceOnline() const {
  if (const ReachabilityProbe& probe = Probe()) engine::Application::SetInternetReachability(probe());
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void ConnectionStateHandler::Initialize() {
  if (_isInitialized) {
    Log("Already initialized");
    return;
  }
  const bool online = CheckDeviceOnline();
  // Both flags take the first sample, so the routine's first comparison reports only a change
  // since then.
  isDeviceOnline_ = online;
  _wasDeviceOnline = online;
  Log(std::string("Initial device network state: ") + (online ? "ONLINE" : "OFFLINE"));
  if (_monitorCoroutine) StopCoroutine(_monitorCoroutine);
  _monitorCoroutine = StartCoroutine(Monitor());
  _isInitialized = true;
}

engine::Routine ConnectionStateHandler::Monitor() {
  Log("Device network monitoring started (interval: " + Seconds(checkInterval) + "s)");
  for (;;) {
    // Unscaled, so a paused game keeps watching.
    co_await engine::WaitForSecondsRealtime{checkInterval};
    if (!_isInitialized) continue;
    const bool online = CheckDeviceOnline();
    // A loss and return that both fall between two samples go unseen.
    if (online == _wasDeviceOnline) continue;
    isDeviceOnline_ = online;
    if (online) {
      Log("========== Device network RESTORED ==========");
      OnConnectionRestored.Invoke();
    } else {
      Log("========== Device network LOST ==========");
      OnConnectionLost.Invoke();
    }
    _wasDeviceOnline = online;
  }
}

void ConnectionStateHandler::Log(const std::string&) const {}

}  // namespace game
