// The start-up component that initialises the analytics client: once for its wake and start, a
// logged failure that stops nothing, and the tracking-permission answers.
#include "analytics/GameAnaltyicHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "analytics/AnalyticsClient.h"
#include "analytics/Recorder.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using analytics::Recorder;
using game::GameAnaltyicHandler;

// Counts how often the start-up component asks the analytics client to initialise, through the
// shared Recorder or through a failing client installed in its place. Both the Recorder and the
// installed client are global state, so the fixture clears the one before and after each test and
// takes the other out at the end.
class GameAnaltyicHandlerTest : public testing_support::EngineFixture {
 protected:
  GameAnaltyicHandlerTest() { Recorder::Main().Clear(); }
  ~GameAnaltyicHandlerTest() override {
    analytics::AnalyticsClient::Install(nullptr);
    Recorder::Main().Clear();
  }
  testing_support::ScopedDataDir data;
};

TEST_F(GameAnaltyicHandlerTest, WakingAndStartingInitialiseTheClientOnce) {
  engine::GameObject::Create("GameAnalytics").AddComponent<GameAnaltyicHandler>();
  // No frame has been stepped yet, so this count comes from AddComponent alone.
  EXPECT_EQ(Recorder::Main().InitializeCount(), 1) << "on waking";
  Step(2);
  EXPECT_EQ(Recorder::Main().InitializeCount(), 1) << "starting finds it done";
}

TEST_F(GameAnaltyicHandlerTest, TheTrackingPermissionAnswersInitialiseDirectly) {
  auto& handler = engine::GameObject::Create("GameAnalytics").AddComponent<GameAnaltyicHandler>();
  handler.GameAnalyticsATTListenerAuthorized();
  handler.GameAnalyticsATTListenerDenied();
  // One from waking plus one for each answer makes 3. No frame is stepped, so starting adds
  // nothing, and the answers do not ask whether the client is already initialised.
  EXPECT_EQ(Recorder::Main().InitializeCount(), 3);
}

class FailingClient final : public analytics::AnalyticsClient {
 public:
  // Staying false is what makes the start try again after the wake; with true the second attempt
  // would be skipped and the test would count 1.
  bool IsInitialized() const override { return false; }
  void Initialize() override {
    ++attempts;
    throw std::runtime_error("no game key");
  }
  void Send(analytics::Event) override { ++sent; }
  int attempts = 0;
  int sent = 0;
};

TEST_F(GameAnaltyicHandlerTest, AFailedInitialisationIsLoggedEachAttemptAndTheGameGoesOn) {
  FailingClient failing;
  analytics::AnalyticsClient::Install(&failing);
  engine::GameObject::Create("GameAnalytics").AddComponent<GameAnaltyicHandler>();
  Step(2);
  EXPECT_EQ(failing.attempts, 2) << "wake and start each try";
  EXPECT_EQ(log.CountContaining("Failed to initialize GameAnalytics: no game key"), 2u);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

}  // namespace
