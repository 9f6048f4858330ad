// The server-notification manager against gildmere-server: notifications from the socket and
// from the kept list, each id processed once on the main thread, the purchase codes handed to
// the store's delivery under its claim, and processed ones deleted in batches that survive a
// failed request or a lost session.
#include "online/services/NakamaNotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "online/core/NakamaManagerFixture.h"
#include "online/services/PurchaseDelivery.h"

namespace {

using game::NakamaNotificationManager;
using game::NotificationEventArgs;
using nlohmann::json;

// The store's delivery as the manager sees it; holds claims of its own.
class RecordingDelivery : public game::PurchaseDelivery {
 public:
  // Claims are kept as "productId:token" strings. A test may put one in beforehand to stand for a
  // purchase that was already handled.
  std::vector<std::string> held;
  std::vector<std::string> delivered;
  std::vector<std::string> failed;
  // A claim can be taken once: the first call for a product and token adds the key and returns
  // true, and a repeat finds it and returns false. Since each successful claim leaves a key in
  // held, an empty held after a test means that no claim was asked for.
  bool TryMarkPurchaseAsProcessed(const std::string& productId, const std::string& token) override {
    const std::string key = productId + ":" + token;
    for (const std::string& h : held) {
      if (h == key) return false;
    }
    held.push_back(key);
    return true;
  }
  // Written down as product, colon, token, the same form as the claim keys. With an empty token
  // the entry simply ends in the colon.
  game::ServerTask<void> HandlePurchaseSuccessAsync(std::shared_ptr<game::PurchaseSuccessContent> c) override {
    delivered.push_back(c->ProductId + ":" + c->TransactionId);
    co_return;
  }
  game::ServerTask<void> HandlePurchaseFailureAsync(std::shared_ptr<game::PurchaseFailureContent> c) override {
    failed.push_back(c->ProductId + ":" + c->TransactionId);
    co_return;
  }
  void RefreshGameUIAfterSync() override {}
};

class NotificationManagerTest : public testing_support::NakamaManagerFixture {
 protected:
  void SetUp() override {
    engine::Settings::SetFlag("nakama.debugLogging", "true");
    NakamaManagerFixture::SetUp();
    // The provider captures this fixture, so it has to be taken back before the fixture is gone;
    // the destructor does that.
    game::PurchaseDelivery::SetProvider([this] { return &delivery; });
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(StepUntilOnline(true));
  }
  // A failed test shows what the manager wrote.
  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& line : log.Lines()) std::cerr << line.message << "\n";
  }
  // The manager is destroyed first, while delivery and received still exist, because its
  // subscriber and the provider both point into this fixture. The pointer is null when the test
  // stopped before StartManager.
  ~NotificationManagerTest() override {
    if (notifications) engine::Object::DestroyImmediate(&notifications->gameObject());
    game::PurchaseDelivery::SetProvider({});
  }

  // The subscriber is added before Initialize, so that notifications from the very first reading
  // of the kept list are recorded too. The wait ends once the socket is attached and the log tells
  // of the pending ones, so a test that calls Notify afterwards has a listening manager.
  void StartManager() {
    notifications = NakamaNotificationManager::Instance();
    notifications->OnNotificationReceived.Add([this](const NotificationEventArgs& a) { received.push_back(a.Notification); });
    notifications->Initialize(manager, game::NakamaConfig::GetDefault());
    ASSERT_TRUE(StepUntilIo([this] { return notifications->AttachedSocket() && log.Contains("pending notifications"); }));
  }

  // As the server's console sends the player one.
  void Notify(int code, const json& content, bool persistent = true, const std::string& subject = "test") {
    // The post blocks the test's thread and no frame runs meanwhile, so several calls in a row are
    // all on the server before the game's next step.
    httplib::Client admin("127.0.0.1", server.process().adminPort());
    const json body = {{"user_id", manager->session->UserId()}, {"subject", subject}, {"content", content},
                       {"code", code}, {"persistent", persistent}};
    const auto res = admin.Post("/notify", body.dump(), "application/json");
    ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
  }
  // The player's kept notifications on the server.
  std::size_t Kept() {
    auto c = server.process().Client();
    const auto res = c.Get("/v2/notification?limit=100", servertest::ServerProcess::Bearer(manager->session->AuthToken()));
    // A failed request gives 9999, which no test expects, so it cannot pass for an empty list. An
    // answer without the "notifications" field counts as zero. One page of 100 is read, which is
    // enough for the small counts compared here.
    if (!res || res->status != 200) return 9999;
    const json body = json::parse(res->body);
    return body.contains("notifications") ? body["notifications"].size() : 0;
  }
  // Answers arrive in real time, so each frame is followed by a millisecond's sleep instead of
  // running a fixed number of frames. The condition is read once more at the end, so one that
  // became true in the last step still counts.
  static bool StepUntilIo(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }
  // An empty queue alone is not the end of the work: a delete in flight can still fail and give
  // its ids back. Callers test this before Kept(), which costs a request to the server.
  bool Settled() { return notifications->PendingDeletions() == 0 && !notifications->IsDeleting(); }

  RecordingDelivery delivery;
  NakamaNotificationManager* notifications = nullptr;
  std::vector<nakama::Notification> received;
};

TEST_F(NotificationManagerTest, ACodeSevenReachesSubscribersAndItsHandlerAndIsDeleted) {
  StartManager();
  int handled = 0;
  notifications->RegisterHandler(7, [&](const NotificationEventArgs& a) {
    EXPECT_EQ(a.Notification.subject, "seven");
    ++handled;
  });
  Notify(7, {{"any", 1}}, true, "seven");
  ASSERT_TRUE(StepUntilIo([this] { return !received.empty(); }));
  EXPECT_EQ(received[0].code, 7);
  // No further step is run after the wait, so the handler must have been called in the same frame
  // as the subscriber.
  EXPECT_EQ(handled, 1);
  ASSERT_TRUE(StepUntilIo([this] { return Settled() && Kept() == 0; }));
}

TEST_F(NotificationManagerTest, OneIdFromTheSocketAndFromTheKeptListIsProcessedOnce) {
  // Deletes fail from the start, so the notification stays on the server after it was processed
  // and can come a second time from the kept list.
  server.process().SetFaults({{"route_errors", {{"notification_delete", 13}}}});
  StartManager();
  Notify(7, json::object());
  ASSERT_TRUE(StepUntilIo([this] { return received.size() == 1; }));
  ASSERT_TRUE(StepUntilIo([this] { return log.Contains("Failed to delete notifications"); }));
  ASSERT_EQ(Kept(), 1u);
  // The start already wrote a "pending notifications" line; without clearing it the next wait
  // would end at once, before the second reading.
  log.Clear();
  manager->OnConnectionRestored.Invoke();  // a restored connection reads the kept list again
  ASSERT_TRUE(StepUntilIo([this] { return log.Contains("pending notifications"); }));
  EXPECT_TRUE(log.Contains("Skipping notification already seen: " + received[0].id));
  // A few more frames, so that a duplicate queued by mistake would have had time to reach the
  // subscriber.
  Step(5);
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(NotificationManagerTest, AHundredAndTwentyKeptAreReadInPagesOfFiftyAndAllProcessedAndDeleted) {
  // With the game's socket closed meanwhile, all 120 come from the kept list.
  manager->socket->Close();
  ASSERT_TRUE(StepUntilIo([this] { return !manager->socket->IsConnected(); }));
  for (int i = 0; i < 120; ++i) Notify(3, {{"n", i}}, true, "kept " + std::to_string(i));
  StartManager();
  ASSERT_TRUE(StepUntilIo([this] { return received.size() == 120; }));
  // The first reading is pages of 50, 50 and 20. (The reconnect after the closed socket may read
  // the list again meanwhile; its ids are skipped as seen.)
  std::vector<int> pages;
  for (const auto& line : log.Lines()) {
    int n = 0;
    // sscanf returns 1 only when the whole prefix matched and a number followed, so other log
    // lines are passed over.
    if (std::sscanf(line.message.c_str(), "[NakamaNotificationManager] Fetched a page of %d", &n) == 1) pages.push_back(n);
  }
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0], 50);
  EXPECT_GE(std::count(pages.begin(), pages.end(), 50), 2);
  EXPECT_GE(std::count(pages.begin(), pages.end(), 20), 1);
  EXPECT_LE(*std::max_element(pages.begin(), pages.end()), 50);
  // The order of sending must hold across the page borders too, for instance from entry 49 to
  // entry 50.
  for (int i = 0; i < 120; ++i) EXPECT_EQ(received[i].subject, "kept " + std::to_string(i));
  ASSERT_TRUE(StepUntilIo([this] { return Settled() && Kept() == 0; }));
}

TEST_F(NotificationManagerTest, AFailedDeleteQueuesTheIdsAgainForOneRequestNextFrame) {
  server.process().SetFaults({{"route_errors", {{"notification_delete", 14}}}});
  StartManager();
  Notify(7, json::object());
  Notify(7, json::object());
  ASSERT_TRUE(StepUntilIo([this] { return received.size() == 2; }));
  ASSERT_TRUE(StepUntilIo([this] { return log.Contains("Re-queued 2 notifications for deletion"); }));
  ASSERT_EQ(Kept(), 2u);
  // A second failure of the same two shows that ids given back are really sent again and not just
  // held.
  ASSERT_TRUE(StepUntilIo([this] { return log.CountContaining("Re-queued 2 notifications") >= 2; }));
  server.process().SetFaults(json::object());
  ASSERT_TRUE(StepUntilIo([this] { return Settled() && Kept() == 0; }));
  // Each failure gives its ids back whole, and the next request (one at a time) carries them all.
  const auto lines = log.Lines();
  int requeued = 0;
  int inFlight = 0;
  // Replays the log as a counter. "Deleting 2" raises inFlight to 1, "Re-queued 2" lowers it to 0
  // and sets requeued to 2, and the next "Deleting" must then name at least 2. More is allowed,
  // since new ids may have joined the queue meanwhile.
  for (const auto& line : lines) {
    int n = 0;
    if (std::sscanf(line.message.c_str(), "[NakamaNotificationManager] Re-queued %d", &n) == 1) {
      requeued = n;
      --inFlight;
    } else if (std::sscanf(line.message.c_str(), "[NakamaNotificationManager] Deleting %d", &n) == 1) {
      EXPECT_GE(n, requeued) << line.message;
      EXPECT_EQ(++inFlight, 1) << "one delete request at a time";
      requeued = 0;
    } else if (line.message.find("Deleted ") != std::string::npos) {
      --inFlight;
    }
  }
}

TEST_F(NotificationManagerTest, ManyQueuedFromAWorkerAreProcessedInOneFrameInOrder) {
  StartManager();
  std::thread worker([this] {
    for (int i = 0; i < 40; ++i) {
      nakama::Notification n;
      n.id = "worker-" + std::to_string(i);
      n.code = 3;
      n.subject = std::to_string(i);
      notifications->Enqueue(n, "worker");
    }
  });
  // All 40 are queued before the frame begins, so the single step that follows must process the
  // whole queue, not one entry per frame.
  worker.join();
  Step(1);
  ASSERT_EQ(received.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(received[i].id, "worker-" + std::to_string(i));
}

TEST_F(NotificationManagerTest, APurchaseSuccessWhoseClaimIsHeldIsNotDeliveredButDeleted) {
  StartManager();
  // The claim is taken before the notification comes, as if the purchase had been delivered by
  // another way. The notification is still processed and deleted, or it would come back with each
  // reading of the list.
  delivery.held.push_back("com.qemra.gildmere.coin_2:tok-1");
  Notify(1, {{"transactionId", "tok-1"}, {"productId", "com.qemra.gildmere.coin_2"}, {"store", 5}});
  ASSERT_TRUE(StepUntilIo([this] { return received.size() == 1; }));
  EXPECT_TRUE(delivery.delivered.empty());
  ASSERT_TRUE(StepUntilIo([this] { return Settled() && Kept() == 0; }));
}

TEST_F(NotificationManagerTest, APurchaseSuccessWithoutATokenIsDeliveredUnclaimed) {
  StartManager();
  Notify(1, {{"productId", "com.qemra.gildmere.coin_2"}, {"store", 5}});
  ASSERT_TRUE(StepUntilIo([this] { return delivery.delivered.size() == 1; }));
  EXPECT_EQ(delivery.delivered[0], "com.qemra.gildmere.coin_2:");
  // Asking for a claim would have left a key here, so the delivery was made without asking.
  EXPECT_TRUE(delivery.held.empty());
}

TEST_F(NotificationManagerTest, APurchaseFailureIsReportedUnderItsClaim) {
  StartManager();
  // Not persistent, so it comes over the socket and leaves nothing in the kept list to wait for.
  Notify(2, {{"transactionId", "tok-2"}, {"productId", "com.qemra.gildmere.coin_2"}, {"errorCode", 1},
             {"error", "unknown product"}}, false);
  ASSERT_TRUE(StepUntilIo([this] { return delivery.failed.size() == 1; }));
  EXPECT_EQ(delivery.held, std::vector<std::string>{"com.qemra.gildmere.coin_2:tok-2"});
}

TEST_F(NotificationManagerTest, WithoutASessionDeletionIsTriedEachFrameButLoggedOnce) {
  StartManager();
  const auto session = manager->session;
  manager->session = nullptr;
  nakama::Notification n;
  n.id = "local-1";
  n.code = 3;
  notifications->Enqueue(n, "test");
  // Thirty frames without a session must give one log line and lose nothing: the id is still
  // pending afterwards, ready for the session put back below.
  Step(30);
  EXPECT_EQ(log.CountContaining("Cannot delete notifications - client/session invalid"), 1u);
  EXPECT_EQ(notifications->PendingDeletions(), 1u);
  manager->session = session;
  // The id was made up here and is not on the server, so the wait is for the manager's queue and
  // not for the kept list.
  ASSERT_TRUE(StepUntilIo([this] { return Settled(); }));
}

}  // namespace
