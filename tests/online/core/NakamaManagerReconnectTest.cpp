// The connection manager's reconnection on virtual time against gildmere-server: the back-off
// after a dropped socket, pause and resume, a restored device network, the health check, quit,
// and a soak of dropped sockets during a burst of server calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/objects/Runtime.h"
#include "engine/loop/Time.h"
#include "online/core/NakamaManagerFixture.h"
#include "online/core/NakamaRPCUtility.h"

namespace {

using game::NakamaManager;
using nlohmann::json;
using testing_support::FinishTask;

class NakamaManagerReconnectTest : public testing_support::NakamaManagerFixture {
 protected:
  // Steps game time in small frames with I/O.
  void Run(float gameSeconds, const std::function<void()>& eachFrame = {}, float dt = 0.02f) {
    const float end = engine::Time::time() + gameSeconds;
    while (engine::Time::time() < end) {
      StepWithIo(1, dt);
      if (eachFrame) eachFrame();
    }
  }
  bool RunUntil(const std::function<bool()>& done, float gameSeconds, float dt = 0.02f) {
    const float end = engine::Time::time() + gameSeconds;
    while (!done() && engine::Time::time() < end) StepWithIo(1, dt);
    return done();
  }
  // The threads of this process.
  static std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
  }
  void Online() {
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(StepUntilOnline(true));
  }
};

TEST_F(NakamaManagerReconnectTest, ADroppedSocketBacksOffFourEightSixteenThenThirtySeconds) {
  Online();
  // A connection that stayed up: its drop is tried again at once, the back-off starting over.
  Run(NakamaManager::STABLE_CONNECTION_SECONDS + 1);
  int lost = 0;
  manager->OnConnectionLost.Add([&] { ++lost; });
  server.process().SetFaults({{"refuse_connect", true}});
  server.process().CloseSockets();
  ASSERT_TRUE(StepUntilOnline(false));
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(manager->IsReconnectLoopRunning());
  // Every failed attempt replaces the socket: that marks the attempts.
  struct Attempt {
    float at;
    float nextInterval;
  };
  std::vector<Attempt> attempts;
  const float start = engine::Time::time();
  nakama::Socket* last = manager->socket.get();
  Run(100, [&] {
    if (manager->socket.get() != last) {
      last = manager->socket.get();
      attempts.push_back({engine::Time::time() - start, manager->CurrentReconnectInterval()});
    }
  });
  ASSERT_GE(attempts.size(), 5u);
  // Attempts are seen when they end; a refused connect takes a little game time on a busy machine.
  EXPECT_LT(attempts[0].at, 2.0f) << "the first attempt comes at once, well before the first back-off";
  float expected = NakamaManager::RECONNECT_BASE_INTERVAL_SECONDS;
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    const float interval = attempts[i].nextInterval;
    EXPECT_GE(interval, std::min(expected * 2 - 0.5f, 30.0f)) << i;
    EXPECT_LE(interval, std::min(expected * 2 + 0.5f, 30.0f)) << i;
    if (i + 1 < attempts.size()) EXPECT_NEAR(attempts[i + 1].at - attempts[i].at, interval, 1.5f) << i;
    expected = interval;
  }
  EXPECT_FLOAT_EQ(attempts.back().nextInterval, 30.0f);
  // The server takes connections again: within one more interval the socket is back.
  server.process().SetFaults(json::object());
  EXPECT_TRUE(RunUntil([&] { return manager->IsOnline(); }, 35));
  EXPECT_FALSE(manager->IsReconnectLoopRunning());
}

TEST_F(NakamaManagerReconnectTest, AConnectionDroppedSoonAfterItOpenedKeepsItsBackoff) {
  Online();
  // Closed as it opens, each time: every drop waits the grown back-off before the next connect.
  server.process().SetFaults({{"close_socket_on_connect", true}});
  server.process().CloseSockets();
  std::vector<float> connects;
  const float start = engine::Time::time();
  manager->OnConnectionRestored.Add([&] { connects.push_back(engine::Time::time() - start); });
  Run(70);
  ASSERT_GE(connects.size(), 2u);
  EXPECT_LE(connects.size(), 6u) << "waits of 4, 8, 16 and 30 s in 70 s";
  for (std::size_t i = 1; i < connects.size(); ++i) {
    EXPECT_GE(connects[i] - connects[i - 1], 3.5f) << i;
  }
}

TEST_F(NakamaManagerReconnectTest, WhilePausedADropStartsNoLoopAndResumingStartsIt) {
  Online();
  engine::Runtime::Pause();
  server.process().CloseSockets();
  ASSERT_TRUE(StepUntilOnline(false));
  Run(1);
  EXPECT_FALSE(manager->IsReconnectLoopRunning());
  engine::Runtime::Resume();
  EXPECT_TRUE(manager->IsReconnectLoopRunning());
  EXPECT_TRUE(RunUntil([&] { return manager->IsOnline(); }, 10));
}

TEST_F(NakamaManagerReconnectTest, ARestoredNetworkReconnectsAtOnceAndADuplicateIsSkipped) {
  engine::Settings::SetFlag("nakama.debugLogging", "true");
  Start();
  Online();
  server.process().SetFaults({{"delay_ms", {{"socket", 3000}}}});
  server.process().CloseSockets();
  ASSERT_TRUE(StepUntilOnline(false));
  game::ConnectionStateHandler* monitor = game::ConnectionStateHandler::Instance();
  ASSERT_TRUE(monitor);
  monitor->OnConnectionRestored.Invoke();
  monitor->OnConnectionRestored.Invoke();
  EXPECT_TRUE(log.Contains("[NakamaManager] ReconnectNowAsync: starting serialized reconnect"));
  EXPECT_EQ(log.CountContaining("Manual reconnect already in progress — skipping duplicate immediate attempt"), 1u);
  // Connects held past their limit fail and back off; once the server answers again the next
  // attempt gets through.
  server.process().SetFaults(json::object());
  EXPECT_TRUE(RunUntil([&] { return manager->IsOnline(); }, 90));
}

TEST_F(NakamaManagerReconnectTest, AConnectThatNeverAnswersTimesOutAndTheNextEnsureRecreates) {
  engine::Settings::SetFlag("nakama.debugLogging", "true");
  Start();
  Online();
  server.process().SetFaults({{"refuse_connect", false}, {"delay_ms", {{"socket", 120000}}}});
  manager->StopReconnectLoop();
  manager->ResetSocket();
  // Signed in again from the stored tokens; the socket's upgrade never answers.
  ASSERT_TRUE(FinishTask(manager->AuthenticateAsync()));
  manager->StopReconnectLoop();
  EXPECT_TRUE(log.Contains("Socket connection timed out after 10s"));
  ASSERT_TRUE(manager->socket && manager->socket->IsConnecting());
  const nakama::Socket* stuck = manager->socket.get();
  game::ServerTask<bool> ensure = manager->EnsureSocketConnectedAsync(false);
  ASSERT_TRUE(RunUntil([&] { return ensure.IsDone(); }, 20, 0.05f));
  EXPECT_FALSE(ensure.Result());
  EXPECT_TRUE(log.Contains("Connection attempt stuck after 15s, recreating socket"));
  EXPECT_NE(manager->socket.get(), stuck);
}

TEST_F(NakamaManagerReconnectTest, TheHealthCheckTakesOnlyTwoHundredsAsHealthy) {
  Online();
  struct Case {
    int status;
    bool healthy;
    const char* reason;
  } cases[] = {{204, true, "healthy"}, {301, false, "healthcheck_failed"}, {500, false, "healthcheck_failed"}};
  for (const Case& c : cases) {
    if (!manager->IsOnline()) {
      game::ServerTask<bool> back = manager->ReconnectNowAsync();
      ASSERT_TRUE(FinishTask(back));
    }
    ASSERT_TRUE(manager->IsOnline()) << c.status;
    server.process().SetFaults({{"health_status", c.status}});
    game::ServerTask<game::NakamaConnectionHealthResult> check = manager->CheckConnectionHealthAsync();
    ASSERT_TRUE(FinishTask(check));
    EXPECT_EQ(check.Result().IsHealthy, c.healthy) << c.status;
    EXPECT_EQ(check.Result().Reason, c.reason) << c.status;
    EXPECT_EQ(manager->IsOnline(), c.healthy) << c.status;
    server.process().SetFaults(json::object());
  }
}

TEST_F(NakamaManagerReconnectTest, QuittingClosesWithoutWaitingAndGoesOffline) {
  Online();
  int lost = 0;
  manager->OnConnectionLost.Add([&] { ++lost; });
  engine::Runtime::Quit();
  EXPECT_FALSE(manager->IsOnline());
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(manager->IsReconnectLoopRunning());
}

// The server drops the socket again and again while server calls go on; every call is answered
// or fails cleanly, and the manager ends connected.
TEST_F(NakamaManagerReconnectTest, SoakOfDroppedSocketsDuringABurstOfCalls) {
  const std::size_t threadsBefore = ThreadCount();
  Online();
  std::mt19937 random(53);
  std::vector<game::ServerTask<std::shared_ptr<game::NakamaRPCUtility::GetVersionResponse>>> calls;
  int drops = 0;
  for (int frame = 0; drops < 50 && frame < 20000; ++frame) {
    if (frame % 3 == 0) {
      calls.push_back(game::NakamaRPCUtility::GetGameDataVersionAsync(manager->client, manager->session));
    }
    if (random() % 40 == 0) {
      server.process().CloseSockets();
      ++drops;
    }
    Step(1, 0.05f);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_EQ(drops, 50);
  for (const auto& call : calls) ASSERT_TRUE(FinishTask(call));
  std::size_t answered = 0;
  for (const auto& call : calls) answered += call.Result() != nullptr;
  EXPECT_EQ(answered, calls.size()) << "the HTTP calls do not depend on the socket";
  EXPECT_TRUE(RunUntil([&] { return manager->IsOnline(); }, 60, 0.05f));
  // Gone with the manager: its client's workers and every socket's receive thread.
  calls.clear();
  engine::Object::DestroyImmediate(&manager->gameObject());
  manager = nullptr;
  EXPECT_TRUE(RunUntil([&] { return ThreadCount() <= threadsBefore; }, 30, 0.05f))
      << ThreadCount() << " threads, " << threadsBefore << " before the sign-in";
}

}  // namespace
