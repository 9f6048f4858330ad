// The connection manager against gildmere-server on loopback: the first sign-in, the stored
// session on a restart, flight mode, serialised sign-ins, the ban and refusal paths, a socket
// that cannot connect, the refresh window, and no secret in the log.
#include "online/core/NakamaManager.h"

#include <gtest/gtest.h>

#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "online/core/NakamaManagerFixture.h"

namespace {

using game::NakamaManager;
using nlohmann::json;
using testing_support::FinishTask;
using NakamaManagerTest = testing_support::NakamaManagerFixture;

// Goes through the whole first start in one sign-in: account, stored tokens, game data, success
// event and socket. The socket is awaited separately, because a sign-in can succeed before it is
// up or without it.
TEST_F(NakamaManagerTest, FirstStartSignsInConnectsLoadsGameDataAndRaisesSuccess) {
  ASSERT_TRUE(SignIn());
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_TRUE(manager->IsAuthenticated());
  EXPECT_TRUE(StepUntilOnline(true));
  EXPECT_EQ(Count(kSignUp), 1);
  // Both stored tokens have to match the live session, since the next start signs in from them.
  EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaManager::AuthTokenKey), manager->session->AuthToken());
  EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaManager::RefreshTokenKey), manager->session->RefreshToken());
  // The data directory is new for each case, so the server has not seen this device and makes an
  // account.
  EXPECT_TRUE(manager->session->Created());
  EXPECT_TRUE(game::GeneralConfig::ProductInventory) << "the game data pass ran";
  EXPECT_EQ(successes, 1);
  const auto names = EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "authenticate_nakama_success"), 1);
  // The socket came up with the sign-in, so there is nothing for the loop to do.
  EXPECT_FALSE(manager->IsReconnectLoopRunning());
}

TEST_F(NakamaManagerTest, ARestartWithStoredTokensMakesNoDeviceSignIn) {
  ASSERT_TRUE(SignIn());
  const std::string userId = manager->session->UserId();
  Start();
  ASSERT_TRUE(SignIn());
  // Start() emptied the statuses, so zero here speaks of the second start alone.
  EXPECT_EQ(Count(kSignUp), 0);
  EXPECT_EQ(manager->session->UserId(), userId);
  // The server's sessions last two hours, within a day of expiry: the stored one is refreshed.
  EXPECT_EQ(Count("دریافت دسترسی"), 1);
  // The refresh replaced the pair, so the new tokens have to be in the store; the old ones would
  // leave the next start with an outdated session.
  EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaManager::AuthTokenKey), manager->session->AuthToken());
  EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaManager::RefreshTokenKey), manager->session->RefreshToken());
  EXPECT_TRUE(StepUntilOnline(true));
}

TEST_F(NakamaManagerTest, TheSameDeviceKeepsItsAccountAcrossStartsWithoutTokens) {
  ASSERT_TRUE(SignIn());
  const std::string userId = manager->session->UserId();
  // Without the refresh token the stored session cannot be taken up again, which forces a sign-in
  // with the device id, and that id survives Start().
  engine::PlayerPrefs::DeleteKey(NakamaManager::RefreshTokenKey);
  Start();
  ASSERT_TRUE(SignIn());
  EXPECT_EQ(Count(kSignUp), 1);
  EXPECT_EQ(manager->session->UserId(), userId);
  // The account was found by its device id and not made anew.
  EXPECT_FALSE(manager->session->Created());
}

TEST_F(NakamaManagerTest, FlightModeFailsAtOnceWithoutARequest) {
  Reachable(false);
  // The task still finishes, which SignIn() checks itself; false is its result.
  EXPECT_FALSE(SignIn());
  EXPECT_EQ(failures, std::vector<std::string>{"NetWorkNotReachable"});
  EXPECT_TRUE(log.Contains("[NakamaManager] Game server not reachable (Network not reachable)"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << "an outage is a warning";
  const auto events = analytics::Recorder::Main().Events();
  // The fixture's constructor cleared the recorder, so this one event belongs to this sign-in.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "authenticate_nakama_failed");
  EXPECT_EQ(events[0].attributes.at("reason"), "network_not_reachable");
  EXPECT_FALSE(manager->client) << "no client, so no request";
  EXPECT_FALSE(manager->IsInitialized());
}

TEST_F(NakamaManagerTest, TwoConcurrentSignInsMakeOne) {
  game::ServerTask<bool> first = manager->AuthenticateAsync();
  // Called before any frame is stepped, so the first sign-in is still under way. Both callers get
  // their answer, while the single sign-up status shows that the server was asked once.
  game::ServerTask<bool> second = manager->AuthenticateAsync();
  ASSERT_TRUE(FinishTask(first));
  ASSERT_TRUE(FinishTask(second));
  EXPECT_TRUE(first.Result());
  EXPECT_TRUE(second.Result());
  EXPECT_EQ(Count(kSignUp), 1);
}

TEST_F(NakamaManagerTest, SignedInAndOnlineAnswersTrueWithoutAServerCall) {
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(StepUntilOnline(true));
  // With these faults any new sign-in or connect would fail, so an answer of true can only come
  // from the state already held.
  server.process().SetFaults({{"auth_error", "must not be asked"}, {"refuse_connect", true}});
  // Holding the old client keeps its address from being reused, so the comparison below cannot
  // mistake a new client for it.
  const std::shared_ptr<nakama::Client> before = manager->client;
  game::ServerTask<bool> again = manager->AuthenticateAsync();
  // No frame has passed since the call, so the answer has to be ready on return.
  ASSERT_TRUE(again.IsDone());
  EXPECT_TRUE(again.Result());
  EXPECT_EQ(manager->client, before);
}

TEST_F(NakamaManagerTest, ABanMessageDropsTheSessionAndShowsTheBanDialog) {
  // The word stands inside a longer sentence, so the ban has to be found within the server's
  // message and not by comparing the whole of it.
  server.process().SetFaults({{"auth_error", "Account BANNED by moderator"}});
  EXPECT_FALSE(SignIn());
  Step(2);
  // A ban has its own dialog and does not raise the failure event; the two extra frames above
  // leave time for a posted one to arrive.
  EXPECT_TRUE(failures.empty());
  EXPECT_FALSE(manager->session);
  EXPECT_FALSE(manager->socket);
  EXPECT_FALSE(manager->IsOnline());
  EXPECT_EQ(dialogs.shown, std::vector<game::DialogType>{game::DialogType::BanAccountDlg});
  EXPECT_TRUE(log.Contains("[NakamaManager] User has been banned: Account BANNED by moderator"));
}

TEST_F(NakamaManagerTest, ARefusedUserRaisesTheFailureWithTheServersMessage) {
  server.process().SetFaults({{"auth_error", "user_not_allowed"}});
  EXPECT_FALSE(SignIn());
  EXPECT_EQ(failures, std::vector<std::string>{"user_not_allowed"});
  EXPECT_EQ(Count("کاربر نامعتبر"), 1);
  // The counterpart of the ban case: a plain refusal goes out through the failure event and a
  // status, with no dialog.
  EXPECT_TRUE(dialogs.shown.empty());
  const auto events = analytics::Recorder::Main().Events();
  ASSERT_FALSE(events.empty());
  // Looks at the latest event, so earlier ones do not matter here.
  EXPECT_EQ(events.back().attributes.at("reason"), "user_not_allowed");
}

TEST_F(NakamaManagerTest, ASocketThatCannotConnectStillSignsInAndStartsTheReconnectLoop) {
  // The socket's upgrade is held past the connect limit (counted in game time).
  server.process().SetFaults({{"delay_ms", {{"socket", 60000}}}});
  // Still true: a socket that times out does not undo the sign-in, and the reconnect loop takes
  // over. The 10 s limit runs on game time, so it is over long before the server's real delay of
  // 60 s.
  ASSERT_TRUE(SignIn());
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(log.Contains("[NakamaManager] Game server not reachable (Socket connection timed out after 10s)"));
  EXPECT_FALSE(manager->IsOnline());
  EXPECT_TRUE(manager->IsReconnectLoopRunning());
  EXPECT_TRUE(game::GeneralConfig::ProductInventory);
  // The server takes connections again: the loop gets the socket up.
  server.process().SetFaults(json::object());
  // Steps of 0.1 s carry the loop's back-off waits along faster than normal frames would.
  EXPECT_TRUE(StepUntilWithIo([&] { return manager->IsOnline(); }, std::chrono::seconds(60), 0.1f));
}

TEST_F(NakamaManagerTest, ASocketClosedByTheServerGoesOfflineOnTheMainThreadAndComesBack) {
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(StepUntilOnline(true));
  int lost = 0;
  int restored = 0;
  manager->OnConnectionLost.Add([&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++lost;
  });
  manager->OnConnectionRestored.Add([&] { ++restored; });
  server.process().CloseSockets();
  // The state is polled between frames, so the manager has to be offline at the end of at least
  // one frame, even though the first reconnect attempt follows at once.
  EXPECT_TRUE(StepUntilOnline(false));
  EXPECT_EQ(lost, 1);
  // The loop's first attempt comes at once.
  EXPECT_TRUE(StepUntilOnline(true));
  // The first connect is not counted, because the handler was added after it.
  EXPECT_EQ(restored, 1);
  EXPECT_FALSE(manager->IsReconnectLoopRunning());
}

TEST_F(NakamaManagerTest, ResetSocketGoesOfflineOnce) {
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(StepUntilOnline(true));
  int lost = 0;
  manager->OnConnectionLost.Add([&] { ++lost; });
  manager->ResetSocket();
  // The second reset finds the manager already offline and must not report the loss again.
  manager->ResetSocket();
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(manager->session);
  EXPECT_FALSE(manager->IsAuthenticated());
  // The stored tokens stay for the next sign-in.
  EXPECT_FALSE(engine::PlayerPrefs::GetString(NakamaManager::RefreshTokenKey).empty());
}

TEST_F(NakamaManagerTest, TheRefreshWindowIsFiveMinutes) {
  ASSERT_TRUE(SignIn());
  // In Unix seconds; the clock is placed relative to this value.
  const int64_t expiry = manager->session->ExpireTime();
  const std::string token = manager->session->AuthToken();
  struct Case {
    int64_t secondsLeft;
    // The refresh starts below 300 s: with 360 s left the session is kept, with 240 s left it is
    // renewed.
    bool refreshes;
  } cases[] = {{6 * 60, false}, {4 * 60, true}};
  // The case that refreshes comes last, because it replaces the session and the expiry read above
  // would no longer fit the new one.
  for (const Case& c : cases) {
    // Converts the chosen second into the clock's ticks, counted from the Unix epoch's own tick
    // value. With 240 s left the clock reads four minutes before the expiry. The fixture's
    // destructor takes the override away.
    engine::WallClock::SetOverride([t = expiry - c.secondsLeft] { return engine::WallClock::kUnixEpochTicks + t * engine::WallClock::kTicksPerSecond; });
    const std::string before = manager->session->AuthToken();
    ASSERT_TRUE(FinishTask(manager->TryRefreshSessionAsync()));
    if (c.refreshes) {
      EXPECT_NE(manager->session->AuthToken(), before) << c.secondsLeft;
      EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaManager::AuthTokenKey), manager->session->AuthToken());
      EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaManager::RefreshTokenKey), manager->session->RefreshToken());
    } else {
      EXPECT_EQ(manager->session->AuthToken(), before) << c.secondsLeft;
    }
  }
}

TEST_F(NakamaManagerTest, NoLogLineHoldsTheDeviceIdOrAToken) {
  // Verbose lines on, so every line the sign-in can write is looked at.
  engine::Settings::SetFlag("nakama.debugLogging", "true");
  // A new manager made under the flag, so its lines are covered from its creation on.
  Start();
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(StepUntilOnline(true));
  // The account read: a device account has no custom id.
  std::shared_future<bool> linked = manager->IsCustomIdLinkedAsync();
  // Polled with a wait of zero while frames go on; a blocking get() at this point would stop the
  // frames on this same thread.
  StepUntilWithIo([&] { return linked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  ASSERT_EQ(linked.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_FALSE(linked.get());
  // Shows that the line about the device was written at all, so the search below has something to
  // examine.
  EXPECT_TRUE(log.Contains("[NakamaManager] Device ID: ")) << "the id's line is written, as a short hash";
  const std::string device = engine::Application::deviceUniqueIdentifier();
  const std::string token = manager->session->AuthToken();
  const std::string refresh = manager->session->RefreshToken();
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.message.find(device), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(token), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(refresh), std::string::npos) << line.message;
  }
}

TEST_F(NakamaManagerTest, LinkCheckBeforeSignInIsFalseWithAnErrorLine) {
  std::shared_future<bool> linked = manager->IsCustomIdLinkedAsync();
  // Ready at once, with no frame stepped: without a session there is nothing to ask the server.
  ASSERT_EQ(linked.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_FALSE(linked.get());
  // Only the start of the line is compared; the reason after it is left open.
  EXPECT_TRUE(log.Contains("[NakamaManager] Failed to check custom ID: "));
}

TEST_F(NakamaManagerTest, SceneChangesAreNotedAndTheConnectionStaysUp) {
  engine::Settings::SetFlag("nakama.debugLogging", "true");
  Start();
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(StepUntilOnline(true));
  // Empty scenes are enough, since only the load and unload notices matter.
  engine::SceneManager::RegisterScene("Before", [](engine::Scene&) {});
  engine::SceneManager::RegisterScene("After", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Before");
  Step(5);
  // Read directly before the load with no step in between, so both scene lines have to carry this
  // frame number.
  const std::string frame = std::to_string(engine::Time::frameCount());
  engine::SceneManager::LoadScene("After");
  EXPECT_TRUE(log.Contains("[NakamaManager] Scene unloaded: Before (frame: " + frame + ")"));
  EXPECT_TRUE(log.Contains("[NakamaManager] Scene loaded: After (mode: Single, frame: " + frame + ")"));
  Step(5);
  EXPECT_TRUE(manager->IsOnline()) << "a scene change leaves the connection alone";
  engine::Object::DestroyImmediate(&manager->gameObject());
  // Cleared so that the fixture's destructor does not destroy the manager a second time.
  manager = nullptr;
  EXPECT_TRUE(log.Contains("[NakamaManager] OnDestroy called - Frame: " + frame + ", Quitting: False"));
  // The handlers went with the manager.
  log.Clear();
  // A scene handler left behind would run here on a destroyed manager; the emptied log makes any
  // line from it visible.
  engine::SceneManager::LoadScene("Before");
  EXPECT_FALSE(log.Contains("Scene loaded"));
}

}  // namespace
