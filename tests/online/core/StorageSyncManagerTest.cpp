// The save sync against gildmere-server on virtual time: the debounced push, the push queue, the
// sign-in comparison's outcomes, the unlimited-life repair, pending purchases, and that nothing
// the player has is lost to it (direct record writes, failed pushes, partial server copies).
#include "online/core/StorageSyncManager.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "analytics/FireBaseMessaging.h"
#include "engine/loop/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Settings.h"
#include "nakama/Client.h"
#include "nakama/Session.h"

#include "online/core/StorageSyncFixture.h"

namespace {

using game::StorageSyncManager;
using nlohmann::json;
using testing_support::FinishTask;
using StorageSyncTest = testing_support::StorageSyncFixture;

// Starts each test after the first push is over and the log is empty, so the line counts begin at
// zero and later pushes come from the test's own changes.
class StorageSyncSignedIn : public StorageSyncTest {
 protected:
  // The first sign-in comparison has pushed the new player's record.
  void SetUp() override {
    StorageSyncTest::SetUp();
    // An ASSERT that fails in the base SetUp only returns from that function. Without this check
    // the code below would go on with a sync pointer that may still be null.
    if (HasFatalFailure()) return;
    StartSync();
    ASSERT_TRUE(StepUntilLogged("Reason: Initial data push for new user"));
    // A push still running here would make a test's first request queue instead of start.
    ASSERT_FALSE(sync->IsSyncing());
    log.Clear();
  }
  // A save as the game's setters make it: the field named, then saved with notification.
  static void SaveCoins(int coins) {
    record().coin = coins;
    records().TrackChange("coin");
    records().Save(true);
  }
  // Counts pushes begun, as a delta or in full, whereas Pushes() counts those the server accepted.
  // The debounce test needs the start, because the answer takes real time to arrive.
  static std::size_t PushStarts(const testing_support::LogCapture& lines) {
    return lines.CountContaining("Attempting delta update") + lines.CountContaining("Using full data update");
  }
};

TEST_F(StorageSyncSignedIn, TenSavesATenthOfASecondApartGiveOnePushEightTenthsAfterTheLast) {
  for (int i = 1; i <= 10; ++i) {
    // Saves are 6 frames (0.1 s) apart and each one restarts the 0.8 s wait. No frame follows the
    // tenth, so the wait is measured from that save: 48 frames, with nothing begun after 47 and
    // one push begun by 49.
    SaveCoins(100 + i);
    if (i < 10) Step(6);
  }
  Step(47);
  EXPECT_EQ(PushStarts(log), 0u) << "no push before 0.8 s have passed since the tenth save";
  Step(2);
  EXPECT_EQ(PushStarts(log), 1u);
  ASSERT_TRUE(StepUntilLogged("Reason: Auto-sync on data change"));
  Settle(2.0f);
  EXPECT_EQ(Pushes(), 1u);
  EXPECT_EQ(PushesFor("Auto-sync on data change"), 1u);
  EXPECT_EQ(ServerCopy()["data"]["coin"], 110);
  // After a push the cache time is the server's own time of that write, not this device's clock,
  // so the next comparison finds the two equal.
  EXPECT_EQ(StorageSyncManager::GetCacheDateTime(), ServerTime());
}

TEST_F(StorageSyncSignedIn, ThreeSavesDuringARunningPushGiveOneFollowUpPush) {
  // The answer is held back for 3 s so that all three later saves meet the running push: three
  // rounds of 54 frames (0.9 s each) come to 2.7 s.
  server.process().SetFaults({{"delay_ms", {{"rpc:update_user_data_delta_rpc", 3000}}}});
  SaveCoins(1);
  ASSERT_TRUE(StepUntil([this] { return sync->IsSyncing(); }, 200));
  for (int coins = 2; coins <= 4; ++coins) {
    SaveCoins(coins);
    Step(54);  // past the 0.8 s wait: the request meets the running push
  }
  EXPECT_EQ(log.CountContaining("Sync already in progress, queuing request: Auto-sync on data change"), 3u);
  ASSERT_TRUE(StepUntilLogged("Processing queued sync request: Auto-sync on data change"));
  // Both conditions are needed: the second success line alone could be seen while the sync is
  // still marked as running.
  ASSERT_TRUE(StepUntilWithIo([this] { return Pushes() == 2 && !sync->IsSyncing(); }));
  // Two more seconds are longer than the 0.8 s wait, so a push left over from one of the saves
  // would show in the count.
  Settle(2.0f);
  EXPECT_EQ(Pushes(), 2u) << "the running push and one follow-up";
  EXPECT_EQ(log.CountContaining("Processing queued sync request"), 1u);
  // The follow-up sends the record as it stands when it runs, so one push carries the last of the
  // three values.
  EXPECT_EQ(ServerCopy()["data"]["coin"], 4);
}

// There is a single waiting place: each new request replaces the one in it, so of "first",
// "second" and "third" only the last is run.
TEST_F(StorageSyncSignedIn, PushRequestsDuringARunningPushRunOnceWithTheLastReason) {
  server.process().SetFaults({{"delay_ms", {{"rpc:update_user_data_delta_rpc", 1500}}}});
  // Named, not saved: a save's own debounced push would take the waiting place.
  record().coin = 1;
  records().TrackChange("coin");
  game::ServerTask<bool> running = sync->ManualPushAsync("running");
  ASSERT_TRUE(sync->IsSyncing());
  std::vector<game::ServerTask<bool>> waiting;
  for (const char* reason : {"first", "second", "third"}) {
    waiting.push_back(sync->ManualPushAsync(reason));
    ASSERT_TRUE(waiting.back().IsDone()) << "a queued request answers at once";
    // True here means that the request was accepted, not that it was pushed: "first" and "second"
    // also get true and never reach the server under their own reason.
    EXPECT_TRUE(waiting.back().Result());
  }
  // The waiting push is run before the first task ends, so "third" can be counted as soon as this
  // one is finished.
  ASSERT_TRUE(FinishTask(running));
  EXPECT_EQ(PushesFor("running"), 1u);
  EXPECT_EQ(PushesFor("third"), 1u);
  EXPECT_EQ(PushesFor("first") + PushesFor("second"), 0u);
  EXPECT_FALSE(sync->IsSyncing());
}

TEST_F(StorageSyncTest, StatusCodeFourGivesOneFullPushFixingIncompleteData) {
  server.process().SetFaults({{"rpc_error_codes", {{"check_user_data_status_rpc", 4}}}});
  // A tracked field would normally make the push a delta. Here the status error must override that
  // and send the full record.
  records().TrackChange("coin");
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Reason: Fixing incomplete data"));
  Settle(2.0f);
  EXPECT_TRUE(log.Contains("Data status error: [4]"));
  EXPECT_TRUE(log.Contains("Force full sync enabled - sending complete UserDTO"));
  EXPECT_EQ(Pushes(), 1u);
  EXPECT_EQ(records().GetChanges().count("coin"), 1u) << "a full push takes nothing from the change set";
}

TEST_F(StorageSyncTest, ANewPlayerPushesTheWholeRecordFirst) {
  record().coin = 1234;
  // Only level is named in the change set. The coins are written directly, so their arrival on the
  // server shows that the whole record was sent.
  record().level = 17;
  records().TrackChange("level");
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Reason: Initial data push for new user"));
  Settle(1.0f);
  EXPECT_TRUE(log.Contains("New user detected - pushing initial full data"));
  EXPECT_EQ(Pushes(), 1u);
  const json copy = ServerCopy();
  EXPECT_EQ(copy["data"]["coin"], 1234);
  EXPECT_EQ(copy["data"]["level"], 17);
  EXPECT_EQ(StorageSyncManager::GetCacheDateTime(), copy["lastUpdateTime"].get<int64_t>());
  // A full push leaves the change set as it was, so level stays listed although the server now has
  // it.
  EXPECT_EQ(records().GetChanges().count("level"), 1u);
}

// The fixture has deleted the cache time, so this device cannot claim to be newer. The server copy
// replaces the record, even the coin that is tracked as changed: 5 becomes 777.
TEST_F(StorageSyncTest, WithoutACacheTimeTheServerCopyIsAppliedAndNothingIsPushed) {
  game::UserData other = record();
  other.coin = 777;
  other.level = 42;
  const int64_t serverTime = WriteServerCopy(other);
  record().coin = 5;
  records().TrackChange("coin");
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Applied server data. Timestamp: " + std::to_string(serverTime)));
  Settle(2.0f);
  EXPECT_EQ(record().coin, 777);
  EXPECT_EQ(record().level, 42);
  // WriteServerCopy calls the server directly and writes none of the sync's log lines, so it does
  // not count as a push.
  EXPECT_EQ(Pushes(), 0u);
  EXPECT_EQ(StorageSyncManager::GetCacheDateTime(), serverTime);
}

TEST_F(StorageSyncTest, EqualTimesAreInSyncAndPushNothing) {
  const int64_t serverTime = WriteServerCopy(record());
  SetCacheTime(serverTime);
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Data is in sync"));
  Settle(2.0f);
  EXPECT_EQ(Pushes(), 0u);
  // An unchanged server time confirms, from the server's side, that nothing was written.
  EXPECT_EQ(ServerTime(), serverTime);
}

TEST_F(StorageSyncTest, ANewerLocalCopyIsPushed) {
  game::UserData older = record();
  older.coin = 10;
  const int64_t serverTime = WriteServerCopy(older);
  // The comparison looks at the times, not at the contents: a cache time past the server's makes
  // the local record the newer one. The coin set below is not tracked and still has to arrive.
  SetCacheTime(serverTime + 5000);
  record().coin = 900;
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Reason: Client data is newer"));
  EXPECT_TRUE(log.Contains("Client data is newer - pushing to server"));
  EXPECT_EQ(ServerCopy()["data"]["coin"], 900);
  EXPECT_EQ(record().coin, 900);
}

TEST_F(StorageSyncTest, AnExpiredUnlimitedLifeInTheAppliedCopyIsClearedAndPushedBack) {
  game::UserData other = record();
  // The period began at 1000 and lasted 3600, so it ended at 4600, long before the present. The
  // flag is still set, which is the contradiction the repair looks for.
  other.unlimitedLife = true;
  other.unlimitedLifeTM = 3600;
  other.unlimitedLifeStartTM = 1000;  // an hour in 1970: long over
  // The returned time is not stored as the cache time. With none set, the sign-in applies this
  // copy, and the repair then works on what was applied.
  WriteServerCopy(other);
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Reason: Unlimited life migration fix"));
  EXPECT_FALSE(record().unlimitedLife);
  // The start time goes back to -1 together with the flag, and both are checked on the server too,
  // or the next pull would bring the expired state back.
  EXPECT_EQ(record().unlimitedLifeStartTM, -1);
  const json copy = ServerCopy()["data"];
  EXPECT_EQ(copy["unlimitedLife"], false);
  EXPECT_EQ(copy["unlimitedLifeStartTM"], -1);
}

struct PendingCase {
  const char* message;
  std::vector<std::string> ids;
};

class PendingPurchaseMessages : public ::testing::TestWithParam<PendingCase> {};

TEST_P(PendingPurchaseMessages, GiveTheListedIds) {
  // The vectors are compared whole, so the order of the ids counts as well as their number.
  EXPECT_EQ(StorageSyncManager::ParsePendingTransactionsFromError(GetParam().message), GetParam().ids);
}

// The cases fix the format: the prefix matches in either letter case and needs its colon, ids are
// split at commas and trimmed, and blank ones are dropped, so "t1, ,t2" gives two ids. Other
// wording, a missing colon or an empty message gives none.
INSTANTIATE_TEST_SUITE_P(
    StorageSyncManager, PendingPurchaseMessages,
    ::testing::Values(PendingCase{"PENDING_PURCHASES: t1, ,t2", {"t1", "t2"}}, PendingCase{"pending_purchases:", {}},
                      PendingCase{"pending_purchases:t9", {"t9"}}, PendingCase{"", {}},
                      PendingCase{"purchases pending: t1", {}}, PendingCase{"pending_purchases", {}}),
    [](const ::testing::TestParamInfo<PendingCase>& info) { return "Case" + std::to_string(info.index); });

// The server refuses the full push with code 10 but names no purchases. With nothing to
// acknowledge the sync has to stop there, without pulling and without staying marked as running.
TEST_F(StorageSyncTest, PendingPurchasesWithoutIdsAreNeitherAcknowledgedNorPulled) {
  server.process().SetFaults({{"rpc_error_codes", {{"update_user_data_rpc", 10}}}, {"pending_purchases", json::array()}});
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Sync blocked - 0 pending purchases need acknowledgment"));
  Settle(1.0f);
  EXPECT_FALSE(log.Contains("Acknowledged"));
  EXPECT_FALSE(log.Contains("ForceFullPull"));
  EXPECT_FALSE(sync->IsSyncing());
}

TEST_F(StorageSyncTest, PendingPurchasesAreAcknowledgedThenPulled) {
  server.process().SetFaults({{"rpc_error_codes", {{"update_user_data_rpc", 10}}}, {"pending_purchases", {"t1", "t2"}}});
  StartSync();
  // The failed pull is the last step of the chain, so once its line appears the earlier ones can
  // be checked at once. The player's first push was refused, which leaves the server no record to
  // give.
  ASSERT_TRUE(StepUntilLogged("ForceFullPull failed"));
  EXPECT_TRUE(log.Contains("Sync blocked - 2 pending purchases need acknowledgment"));
  EXPECT_TRUE(log.Contains("Acknowledged 0 pending purchases")) << "this server holds none of them";
  EXPECT_TRUE(log.Contains("ForceFullPull - Fetching user data from server"));
}

// Written straight into the record (no change-set entry), coins still reach the server with the
// next push, beside the tracked field that made it a delta.
TEST_F(StorageSyncSignedIn, ADirectWriteTravelsWhenTheSignInFindsTheServerCopyOlder) {
  record().coin = 4242;
  record().life = 3;
  records().TrackChange("life");
  // Saving without notification starts no debounced push, so the one that follows comes from the
  // comparison.
  records().Save(false);
  SetCacheTime(ServerTime() + 1000);
  game::ServerTask<void> check = sync->ManualSyncAsync();
  ASSERT_TRUE(FinishTask(check));
  ASSERT_TRUE(StepUntilLogged("Reason: Client data is newer"));
  // Only life was tracked. The second field is coin, found although nothing named it as changed.
  EXPECT_TRUE(log.Contains("Attempting delta update with 2 changed fields"));
  const json copy = ServerCopy()["data"];
  EXPECT_EQ(copy["coin"], 4242);
  EXPECT_EQ(copy["life"], 3);
}

TEST_F(StorageSyncSignedIn, AFailedPushKeepsItsFieldsForTheNext) {
  // Both the delta and the full call fail, so a push that falls back from one to the other cannot
  // succeed either.
  server.process().SetFaults(
      {{"rpc_error_codes", {{"update_user_data_delta_rpc", 13}, {"update_user_data_rpc", 13}}}});
  SaveCoins(55);
  ASSERT_TRUE(StepUntilLogged("Update failed: [13]"));
  // The failed push has to be over first, or the request below would only be queued behind it.
  ASSERT_TRUE(StepUntil([this] { return !sync->IsSyncing(); }, 100));
  EXPECT_EQ(records().GetChanges().count("coin"), 1u);
  EXPECT_NE(ServerCopy()["data"]["coin"], 55);
  // An empty object removes the faults, so the next push can succeed.
  server.process().SetFaults(json::object());
  game::ServerTask<bool> again = sync->ManualPushAsync("again");
  ASSERT_TRUE(FinishTask(again));
  EXPECT_EQ(PushesFor("again"), 1u);
  EXPECT_EQ(ServerCopy()["data"]["coin"], 55);
  // A field leaves the change set once a push has delivered it; after the failure above it was
  // still listed.
  EXPECT_TRUE(records().GetChanges().empty());
}

TEST_F(StorageSyncSignedIn, APartialServerCopyIsNeverApplied) {
  record().level = 9;
  records().Save(false);
  // A direct call stores a record that holds nothing but coin, as a broken client might.
  server.process().Rpc(Token(), "update_user_data_rpc", {{"data", {{"coin", 1}}}, {"reason", "broken"}, {"lastSyncTime", 0}});
  game::ServerTask<bool> pull = sync->ForceFullPullFromServerAsync();
  ASSERT_TRUE(FinishTask(pull));
  EXPECT_FALSE(pull.Result());
  EXPECT_TRUE(log.Contains("Server copy is incomplete (missing: level"));
  EXPECT_EQ(record().level, 9);
  // The copy is refused as a whole: even coin, the one field it does have, is not taken over.
  EXPECT_NE(record().coin, 1);
}

TEST_F(StorageSyncTest, OfflineOrBeforeInitialiseNothingIsPushed) {
  // The fixture is already signed in and online, but StartSync has not been called. The request is
  // turned down at once with false instead of being queued.
  game::ServerTask<bool> early = sync->ManualPushAsync("early");
  ASSERT_TRUE(early.IsDone());
  EXPECT_FALSE(early.Result());
  records().TrackChange("coin");
  records().Save(true);
  // 1.5 s is well past the 0.8 s wait, so a debounced push would have shown by now. The change
  // stays listed for a later one.
  Settle(1.5f);
  EXPECT_EQ(Pushes(), 0u);
  EXPECT_EQ(records().GetChanges().count("coin"), 1u);
}

TEST_F(StorageSyncTest, AnUnreadableCacheTimeCountsAsNone) {
  engine::PlayerPrefs::SetString(StorageSyncManager::CacheDateTimeKey, "12ab");
  // The text has to be a number from end to end: the leading 12 is not taken, and -1 stands for no
  // cache time.
  EXPECT_EQ(StorageSyncManager::GetCacheDateTime(), -1);
  EXPECT_TRUE(log.Contains("Failed to parse cache datetime '12ab' - invalid format"));
}

TEST_F(StorageSyncTest, WithAPushTokenTheDeviceObjectKeepsItsOtherMembersAndDropsTheAnalyticsId) {
  const nlohmann::json before = {{"fcm_token", "old"}, {"game_analytics_id", "ga"}, {"locale", "fa"}};
  nakama::WriteStorageObject seed;
  seed.collection = "client_info";
  seed.key = "device_info";
  seed.value = before.dump();
  std::promise<bool> written;
  manager->client->WriteStorageObjects(*manager->session, {seed}, [&](const auto& r) { written.set_value(r.Ok()); });
  // This blocks the test thread without stepping frames, so the client's callback has to arrive
  // without the help of the main loop. The object must be stored before the sync starts, as the
  // sync is meant to find it there.
  ASSERT_TRUE(written.get_future().get());
  engine::PlayerPrefs::SetString("fcm_token", "token-123");
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Device info updated successfully in Nakama storage"));
  std::promise<std::string> read;
  manager->client->ReadStorageObjects(*manager->session, {{"client_info", "device_info", manager->session->UserId()}},
                                      [&](const auto& r) { read.set_value(r.Ok() && !r.value->empty() ? r.value->front().value : ""); });
  const nlohmann::json stored = nlohmann::json::parse(read.get_future().get());
  // The whole object is compared: the token is replaced, locale is kept, game_analytics_id is gone
  // and nothing else was added.
  EXPECT_EQ(stored, (nlohmann::json{{"fcm_token", "token-123"}, {"locale", "fa"}}));
  EXPECT_FALSE(log.Contains("token-123")) << "the token never reaches the log";
}

// Another device wrote while this one had changes it never pushed: both are kept, and the merged
// record goes back to the server.
TEST_F(StorageSyncSignedIn, ACopyFromAnotherDeviceIsMergedWithChangesNeverPushed) {
  const int coins = record().coin;
  game::UserData other = record();
  other.coin = coins + 50;
  other.level = record().level + 1;
  WriteServerCopy(other);
  // Being offline keeps the save from being pushed, so the change is still listed when the server
  // copy is found to be newer.
  manager->isOnline = false;  // this device is offline while it earns
  record().coin = coins + 79;
  records().TrackChange("coin");
  records().Save(true);
  manager->isOnline = true;
  game::ServerTask<void> check = sync->ManualSyncAsync();
  ASSERT_TRUE(FinishTask(check));
  ASSERT_TRUE(StepUntilLogged("Reason: Merged local changes"));
  EXPECT_TRUE(log.Contains("Merged the server copy of"));
  // Gains from both sides are added to the last common value: starting from 100, the server has
  // 150 and this device 179, and the merged record has 229. Taking either copy alone would lose
  // coins.
  EXPECT_EQ(record().coin, coins + 50 + 79);
  // Only the other device changed level, so the server's value is taken.
  EXPECT_EQ(record().level, other.level);
  const json copy = ServerCopy()["data"];
  EXPECT_EQ(copy["coin"], coins + 50 + 79);
  EXPECT_EQ(copy["level"], other.level);
}

// The names of changes not yet pushed are stored at once: a restart finds them in its change set.
TEST_F(StorageSyncTest, ChangesNotYetPushedSurviveARestart) {
  manager->isOnline = false;
  records().TrackChange("malletNumber");
  records().Save(true);
  // No frame is stepped after the save: the name must be stored at once, or a crash right after it
  // would lose track of the change.
  EXPECT_NE(engine::PlayerPrefs::GetString(StorageSyncManager::UnpushedFieldsKey).find("malletNumber"), std::string::npos);
  engine::Object::DestroyImmediate(&sync->gameObject());
  // The set in memory outlives the destroyed manager. Emptying it means that the name found below
  // can only come from the stored list.
  records().ClearChanges();
  // The old pointer dangles after the destruction, so it is replaced by the new manager, which
  // reads the stored names when it is created.
  sync = StorageSyncManager::Instance();
  EXPECT_EQ(records().GetChanges().count("malletNumber"), 1u);
}

// The messaging component's new token reaches the device object through OnTokenUpdated.
TEST_F(StorageSyncTest, ANewPushTokenIsWrittenToTheDeviceObject) {
  StartSync();
  // Waiting for this line lets the start-up's own attempt end without a token, so the later write
  // can only come from the new one.
  ASSERT_TRUE(StepUntilLogged("FCM token is empty - skipping device info update"));
  EXPECT_TRUE(log.Contains("FireBaseMessaging instance not found or Firebase not ready"));
  // The flag supplies the token and has to be set before the component is created.
  engine::Settings::SetFlag("push.token", "token-9");
  engine::GameObject::Create("FireBaseMessaging").AddComponent<game::FireBaseMessaging>();
  ASSERT_TRUE(StepUntilLogged("Device info updated successfully in Nakama storage"));
  EXPECT_TRUE(log.Contains("FCM token updated, triggering device info update"));
  std::promise<std::string> read;
  manager->client->ReadStorageObjects(*manager->session, {{"client_info", "device_info", manager->session->UserId()}},
                                      [&](const auto& r) { read.set_value(r.Ok() && !r.value->empty() ? r.value->front().value : ""); });
  EXPECT_EQ(nlohmann::json::parse(read.get_future().get()), (nlohmann::json{{"fcm_token", "token-9"}}));
}

// No token yet: the sync asks the ready messaging component and gives the token 5 s to come.
TEST_F(StorageSyncTest, WithoutATokenTheSyncAsksTheMessagingComponentAndWaitsFiveSeconds) {
  auto& messaging = engine::GameObject::Create("FireBaseMessaging").AddComponent<game::FireBaseMessaging>();
  // The component must be ready before the sync starts, otherwise the sync takes the branch for a
  // missing or unready one and never asks for a token.
  ASSERT_TRUE(StepUntil([&] { return messaging.IsFirebaseReady(); }, 10));
  StartSync();
  ASSERT_TRUE(StepUntilLogged("FCM token not available, attempting to request it..."));
  const int64_t before = engine::Time::frameCount();
  ASSERT_TRUE(StepUntilLogged("FCM token still not available after request and wait", std::chrono::seconds(60)));
  // Five seconds are about 300 frames. Two are allowed for the count starting only after the log
  // line was seen, and for rounding.
  EXPECT_GE(engine::Time::frameCount() - before, static_cast<int64_t>(5.0f / kFrameTime) - 2) << "the 5 s wait";
  EXPECT_TRUE(log.Contains("FCM token is empty - skipping device info update"));
  EXPECT_FALSE(log.Contains("FireBaseMessaging instance not found or Firebase not ready"));
}

TEST_F(StorageSyncTest, AMissingProfileCollectionReadsAsAnEmptyOne) {
  StartSync();
  ASSERT_TRUE(StepUntilLogged("Reason: Initial data push for new user"));
  game::ServerTask<std::shared_ptr<game::ProfileCollectionData>> owned = sync->ReadProfileCollectionAsync();
  ASSERT_TRUE(FinishTask(owned));
  // A player without a stored collection gets an object that owns nothing, not a null pointer, so
  // the ownership question below can be asked directly.
  ASSERT_NE(owned.Result(), nullptr);
  EXPECT_FALSE(owned.Result()->HasAvatar("any"));
  EXPECT_TRUE(log.Contains("Profile collection not found - returning empty collection"));
}

}  // namespace
