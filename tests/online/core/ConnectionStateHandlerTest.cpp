// The reachability monitor: one event per flip, seen at the next 5-s sample, none for a loss and
// return between samples; one poll however often it is initialised; a single instance.
#include "online/core/ConnectionStateHandler.h"

#include <gtest/gtest.h>

#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::NetworkReachability;
using game::ConnectionStateHandler;

// Feeds a made-up network state to ConnectionStateHandler through its probe, lets simulated time
// pass and counts the events raised. A test sets network, calls Started for the first sample, then
// alternates changes of network with Seconds. What matters is where a change falls between
// samples, so the durations are chosen around multiples of 5 s from the start.
class ConnectionStateHandlerTest : public testing_support::EngineFixture {
 protected:
  ConnectionStateHandlerTest() {
    ConnectionStateHandler::SetReachabilityProbe([this] { return network; });
  }
  // The probe is static and its lambda captures this fixture, so it must be removed before the
  // fixture is gone.
  ~ConnectionStateHandlerTest() override { ConnectionStateHandler::SetReachabilityProbe({}); }

  ConnectionStateHandler& Started() {
    ConnectionStateHandler* monitor = ConnectionStateHandler::Instance();
    // The counters are attached before the first frame, so an event raised by the first sample
    // would be counted too.
    monitor->OnConnectionRestored.Add([this] { ++restored; });
    monitor->OnConnectionLost.Add([this] { ++lost; });
    Step();  // its start takes the first sample
    return *monitor;
  }
  // Frames of 0.1 s.
  void Seconds(float seconds) { Step(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }

  // The probe reads this at each call, so an assignment takes effect at the next sample.
  NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
  int restored = 0;
  int lost = 0;
};

TEST_F(ConnectionStateHandlerTest, StartingOfflineRaisesNothingThenOneRestoreAtTheNextSample) {
  network = NetworkReachability::NotReachable;
  ConnectionStateHandler& monitor = Started();
  EXPECT_FALSE(monitor.IsDeviceOnline());
  Seconds(2);
  network = NetworkReachability::ReachableViaLocalAreaNetwork;
  Seconds(2.5f);  // 4.5 s after the start
  EXPECT_EQ(restored, 0);
  EXPECT_FALSE(monitor.IsDeviceOnline());
  // This brings the time to 5.5 s, past the sample at 5 s that sees the return.
  Seconds(1);
  EXPECT_EQ(restored, 1);
  EXPECT_TRUE(monitor.IsDeviceOnline());
  // Several more samples find the same state and must not repeat the event.
  Seconds(20);
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(lost, 0);
}

TEST_F(ConnectionStateHandlerTest, ALossAndReturnBetweenSamplesRaiseNothing) {
  ConnectionStateHandler& monitor = Started();
  // The loss lasts from about 6 s to 7 s, between the samples near 5 s and 10 s, so neither sees
  // it.
  Seconds(6);
  network = NetworkReachability::NotReachable;
  Seconds(1);
  network = NetworkReachability::ReachableViaLocalAreaNetwork;
  Seconds(10);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(restored, 0);
  EXPECT_TRUE(monitor.IsDeviceOnline());

  network = NetworkReachability::NotReachable;
  // One full interval is enough to include a sample, wherever in the cycle the loss began.
  Seconds(5);
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(monitor.IsDeviceOnline());
  EXPECT_EQ(engine::Application::internetReachability(), NetworkReachability::NotReachable)
      << "the rest of the game reads the same state";
}

TEST_F(ConnectionStateHandlerTest, MobileDataCountsAsOnline) {
  network = NetworkReachability::ReachableViaCarrierDataNetwork;
  ConnectionStateHandler& monitor = Started();
  EXPECT_TRUE(monitor.IsDeviceOnline());
  EXPECT_TRUE(monitor.CheckDeviceOnline());
}

TEST_F(ConnectionStateHandlerTest, InitialisingTwiceKeepsOnePollAndTheFirstSample) {
  network = NetworkReachability::NotReachable;
  ConnectionStateHandler& monitor = Started();
  network = NetworkReachability::ReachableViaLocalAreaNetwork;
  // The network is already back, so a fresh sample here would turn the state online at once. A
  // second poll would show up below as two restore events.
  monitor.Initialize();  // the online start-up's call
  EXPECT_FALSE(monitor.IsDeviceOnline()) << "no second first sample";
  Seconds(5);
  EXPECT_EQ(restored, 1) << "one poll, one event";
}

TEST_F(ConnectionStateHandlerTest, ASecondMonitorDestroysItsOwnObject) {
  ConnectionStateHandler* first = &Started();
  engine::GameObject& other = engine::GameObject::Create("stray");
  other.AddComponent<ConnectionStateHandler>();
  // The stray component needs a frame to start and find that an instance exists.
  Step();
  EXPECT_EQ(ConnectionStateHandler::Instance(), first);
  EXPECT_EQ(first->gameObject().name(), "[ConnectionStateHandler]");
}

TEST_F(ConnectionStateHandlerTest, WithoutAProbeTheEnginesStateIsRead) {
  // Removes the fixture's probe before the start, so network has no effect in this test.
  ConnectionStateHandler::SetReachabilityProbe({});
  engine::Application::SetInternetReachability(NetworkReachability::NotReachable);
  ConnectionStateHandler& monitor = Started();
  EXPECT_FALSE(monitor.IsDeviceOnline());
  engine::Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  Seconds(5);
  EXPECT_EQ(restored, 1);
}

}  // namespace
