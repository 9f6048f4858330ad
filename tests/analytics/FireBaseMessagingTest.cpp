// The push token: cached and stored, requested once the client is ready, announced through
// OnTokenUpdated, and a token from the client's thread handed to the main thread first.
#include "analytics/FireBaseMessaging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/MainThreadDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/system/PlayerPrefs.h"
#include "engine/system/Settings.h"
#include "push/Messaging.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::PlayerPrefs;
using game::FireBaseMessaging;
using push::Messaging;

// Drives the push-token component against the in-process push client and compares three views of
// the token: the cached value, the stored preference and the list of announcements in `updated`.
// The fixture sets up a fresh engine, a data folder of its own and a listener, and tests then
// start the component and settle it before they look. The client works on its own thread, so a
// test first waits for the client's job and then steps frames; with either half missing, a check
// would run too early. Client settings are static and must be set before the step that reads them.
class FireBaseMessagingTest : public testing_support::EngineFixture {
 protected:
  FireBaseMessagingTest() { Fresh(); }
  ~FireBaseMessagingTest() override {
    // OnTokenUpdated is static and outlives the fixture, while the listener captures `this`; it
    // has to go before `updated` is destroyed.
    FireBaseMessaging::OnTokenUpdated.Remove(updates_);
    // Token flags are process-wide, so one left set would answer the next test's first request.
    engine::Settings::Reset();
  }

  // A fresh engine, as the app starts again: the dispatcher, and a listener for new tokens.
  void Fresh() {
    // The reset comes first, so that the dispatcher made below belongs to the new engine and not
    // to the one being dropped.
    engine::Runtime::Reset();
    PlayerPrefs::Reload();
    game::MainThreadDispatcher::Instance();
    updated.clear();
    updates_ = FireBaseMessaging::OnTokenUpdated.Add([this](const std::string& t) { updated.push_back(t); });
  }
  FireBaseMessaging& Start() {
    return engine::GameObject::Create("FireBaseMessaging").AddComponent<FireBaseMessaging>();
  }
  // The component is ready and its first request is over.
  void Ready(FireBaseMessaging& messaging) {
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(StepUntil([&] { return messaging.IsFirebaseReady(); }, 10));
    Settle();
  }
  // Whatever the client's worker had to hand over has reached the main thread: its one thread
  // runs in order, so once a later job is done the earlier ones are.
  void Settle() {
    Messaging::DeliverMessage({}).wait();
    // The wait covers the worker's side only. The queued main-thread jobs run in these frames, so
    // the two lines cannot change places.
    Step(2);
  }
  void Request(FireBaseMessaging& messaging) {
    // The callback writes to this local by reference, so it must have run before the function
    // returns. It is expected for a refused request too, as the missing-dependencies test relies
    // on.
    bool over = false;
    messaging.RequestTokenAsync([&] { over = true; });
    Settle();
    ASSERT_TRUE(over);
  }

  // As a member it is built before the constructor body, so the preferences reload in Fresh
  // already finds the folder in place.
  testing_support::ScopedDataDir data;
  std::vector<std::string> updated;

 private:
  int updates_ = 0;
};

TEST_F(FireBaseMessagingTest, WithNothingStoredTheTokenIsEmptyUntilItArrivesAndTheNextStartKnowsItAtOnce) {
  engine::Settings::SetFlag(Messaging::kTokenSetting, "device-token-1");
  FireBaseMessaging& messaging = Start();
  EXPECT_EQ(FireBaseMessaging::GetFCMToken(), "");
  Ready(messaging);
  EXPECT_EQ(updated, std::vector<std::string>{"device-token-1"});
  EXPECT_EQ(FireBaseMessaging::GetFCMToken(), "device-token-1");
  // Reloading drops what is only in memory, so the next line reads what was really written.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString(FireBaseMessaging::FCM_TOKEN_KEY), "device-token-1") << "saved at once";

  Fresh();
  engine::Settings::SetFlag(Messaging::kTokenSetting, "device-token-2");
  Messaging::SetDependencyStatus(push::DependencyStatus::UnavailableUpdating);  // the client never answers
  Start();
  EXPECT_EQ(FireBaseMessaging::GetFCMToken(), "device-token-1") << "known before the client answers";
}

TEST_F(FireBaseMessagingTest, TheCachedTokenAgainRaisesNothingOnARequestButAlwaysOnATokenEvent) {
  engine::Settings::SetFlag(Messaging::kTokenSetting, "device-token-1");
  PlayerPrefs::SetString(FireBaseMessaging::FCM_TOKEN_KEY, "device-token-1");
  FireBaseMessaging& messaging = Start();
  // Both the subscription event and the first request bring device-token-1 here, yet one
  // announcement is expected: the request finds the token already cached.
  Ready(messaging);
  // The client hands the token over when the handlers subscribe; that event announces it.
  EXPECT_EQ(updated, std::vector<std::string>{"device-token-1"});

  updated.clear();
  Request(messaging);
  EXPECT_TRUE(updated.empty()) << "the same token from a request";
  Messaging::DeliverToken("device-token-1").wait();
  Step();
  EXPECT_EQ(updated, std::vector<std::string>{"device-token-1"}) << "the same token from the event";
}

TEST_F(FireBaseMessagingTest, ATokenFromTheClientsThreadChangesNothingBeforeTheNextFrame) {
  PlayerPrefs::SetString(FireBaseMessaging::FCM_TOKEN_KEY, "old");
  FireBaseMessaging& messaging = Start();
  Ready(messaging);
  updated.clear();

  // Once the wait returns, the client's thread is done with the token. The old values below
  // therefore show that the component defers the change, not that the token is still on its way.
  Messaging::DeliverToken("new").wait();
  EXPECT_EQ(FireBaseMessaging::GetFCMToken(), "old");
  EXPECT_EQ(PlayerPrefs::GetString(FireBaseMessaging::FCM_TOKEN_KEY), "old");
  EXPECT_TRUE(updated.empty());
  Step();
  EXPECT_EQ(FireBaseMessaging::GetFCMToken(), "new");
  EXPECT_EQ(PlayerPrefs::GetString(FireBaseMessaging::FCM_TOKEN_KEY), "new");
  EXPECT_EQ(updated, std::vector<std::string>{"new"});
}

TEST_F(FireBaseMessagingTest, ANewTokenFromARequestIsKeptAndAnnouncedOnce) {
  FireBaseMessaging& messaging = Start();
  Ready(messaging);
  EXPECT_TRUE(updated.empty());
  EXPECT_TRUE(log.Contains("GetTokenAsync returned null or empty token"));
  // Set only after the first request came back empty. The first Request below then finds a token
  // that differs from the cached one and announces it; the second finds it equal and stays silent,
  // which leaves one entry.
  engine::Settings::SetFlag(Messaging::kTokenSetting, "device-token-7");
  Request(messaging);
  Request(messaging);
  EXPECT_EQ(updated, std::vector<std::string>{"device-token-7"});
  EXPECT_EQ(FireBaseMessaging::GetFCMToken(), "device-token-7");
}

TEST_F(FireBaseMessagingTest, DisablingUnsubscribesAndEnablingChecksSubscribesAndRequestsAgain) {
  FireBaseMessaging& messaging = Start();
  Ready(messaging);
  EXPECT_EQ(Messaging::DependencyChecks(), 1);
  EXPECT_EQ(Messaging::TokenRequests(), 1);

  messaging.SetEnabled(false);
  Messaging::DeliverToken("while-disabled").wait();
  Step(2);
  EXPECT_TRUE(updated.empty()) << "no handler while disabled";

  messaging.SetEnabled(true);
  // Two rounds, because a job posted to the client from the main thread during the first round is
  // covered only by the wait of the second.
  Settle();
  Settle();
  EXPECT_EQ(Messaging::DependencyChecks(), 2);
  EXPECT_EQ(Messaging::TokenRequests(), 2);
  Messaging::DeliverToken("after").wait();
  Step();
  // The exact list also shows that the token delivered while disabled is not announced later.
  EXPECT_EQ(updated, std::vector<std::string>{"after"});
}

TEST_F(FireBaseMessagingTest, MissingDependenciesOrAFailedRequestLeaveThePreviousTokenAndOnlyLog) {
  PlayerPrefs::SetString(FireBaseMessaging::FCM_TOKEN_KEY, "kept");
  Messaging::SetDependencyStatus(push::DependencyStatus::UnavailableMissing);
  FireBaseMessaging& missing = Start();
  Step(3);
  EXPECT_FALSE(missing.IsFirebaseReady());
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  Request(missing);
  EXPECT_TRUE(log.Contains("Firebase is not ready yet, cannot request token"));
  EXPECT_EQ(Messaging::TokenRequests(), 0);

  Messaging::SetDependencyStatus(push::DependencyStatus::Available);
  Messaging::SetTokenRequestFailure("SERVICE_NOT_AVAILABLE");
  // Turning the component off and on makes it check the dependencies again, now with the status
  // set above; the changed status alone would not be noticed.
  missing.SetEnabled(false);
  missing.SetEnabled(true);
  Ready(missing);
  EXPECT_TRUE(log.Contains("Error requesting FCM token: SERVICE_NOT_AVAILABLE"));
  EXPECT_EQ(FireBaseMessaging::GetFCMToken(), "kept");
  EXPECT_TRUE(updated.empty());
  // The failure has to arrive as an ordinary log line; an exception entry would mean it escaped
  // the component's own handling.
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
}

TEST_F(FireBaseMessagingTest, APushMessageChangesNothing) {
  PlayerPrefs::SetString(FireBaseMessaging::FCM_TOKEN_KEY, "kept");
  FireBaseMessaging& messaging = Start();
  Ready(messaging);
  Messaging::DeliverMessage({"sender", "m-1", {{"url", "https://example.com"}}}).wait();
  Step(2);
  EXPECT_EQ(FireBaseMessaging::GetFCMToken(), "kept");
  EXPECT_TRUE(updated.empty());
}

}  // namespace
