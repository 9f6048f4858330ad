// The SQLite store: writes are transactions, and a server killed in a burst of writes leaves a
// database that opens with every acknowledged write present.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "ApiError.h"
#include "Database.h"
#include "ServerProcess.h"

namespace {

using nlohmann::json;
using servertest::ServerOptions;
using servertest::ServerProcess;

// A thread writes numbered objects until the server is killed under it. The file is then checked
// with SQLite directly, and a second server on the same folder must return each object whose write
// was answered with 200.
TEST(Database, KilledDuringABurstOfWritesKeepsEveryAcknowledgedWrite) {
  // Declared outside the block because the second server opens the same folder after the first is
  // gone.
  servertest::TempDir dir;
  std::vector<std::string> acknowledged;
  std::string userId;
  std::string token;
  {
    ServerProcess server(ServerOptions{false, false, {}}, dir.path());
    ASSERT_TRUE(server.running()) << server.output();
    const auto user = server.SignIn("burst-device-0001");
    userId = user.userId;
    std::atomic<bool> stop{false};
    // Tells the waiting loop that a write failed early; without it the loop would wait forever for
    // 150 writes.
    std::atomic<bool> writerEnded{false};
    std::atomic<size_t> count{0};
    std::mutex keysMutex;
    std::thread writer([&] {
      auto c = server.Client(std::chrono::seconds(5));
      for (int i = 0; !stop; ++i) {
        const std::string key = "k" + std::to_string(i);
        const json w = {{"objects", {{{"collection", "burst"}, {"key", key}, {"value", json{{"i", i}}.dump()}}}}};
        const auto res = c.Put("/v2/storage", ServerProcess::Bearer(user.token), w.dump(), "application/json");
        // Ends the thread once the killed server stops answering. A write cut off here may or may
        // not be in the database, so its key is not recorded and the test makes no claim about it.
        if (!res || res->status != 200) break;
        std::lock_guard lock(keysMutex);
        acknowledged.push_back(key);
        ++count;
      }
      writerEnded = true;
    });
    while (count < 150 && !writerEnded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(writerEnded) << "the writes failed before the kill";
    // The kill comes while the writer is still running, and stop is set only afterwards, so the
    // burst is not over when the server dies.
    const int status = server.Stop(SIGKILL);
    stop = true;
    // After the join the list of keys no longer changes and can be read without the mutex.
    writer.join();
    EXPECT_TRUE(WIFSIGNALED(status));
  }
  // The file opens and is sound.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "gildmere-server.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  // A sound database gives a single row with the text "ok".
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &check, nullptr);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "wal");
  sqlite3_finalize(check);
  sqlite3_close(db);
  // A new server on the folder has every acknowledged object.
  ServerProcess again(ServerOptions{false, false, {}}, dir.path());
  ASSERT_TRUE(again.running()) << again.output();
  const auto user = again.SignIn("burst-device-0001");
  // Objects are stored under their owner, so the lookups below make sense only if the device finds
  // its old account.
  ASSERT_EQ(user.userId, userId);
  json ids = json::array();
  // The writer stopped at its first failure, so the keys run from k0 without gaps. Object i must
  // therefore hold the value i, provided the answer keeps the order of the request.
  for (const auto& k : acknowledged) ids.push_back({{"collection", "burst"}, {"key", k}, {"user_id", userId}});
  const auto res = again.Client().Post("/v2/storage", ServerProcess::Bearer(user.token), json{{"object_ids", ids}}.dump(), "application/json");
  ASSERT_TRUE(res);
  const auto objects = json::parse(res->body)["objects"];
  ASSERT_EQ(objects.size(), acknowledged.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(json::parse(objects[i]["value"].get<std::string>())["i"], static_cast<int>(i));
  }
}

TEST(Database, ARefusedBatchLeavesNoObjectBehind) {
  servertest::TempDir dir;
  gmserver::Database db(dir.path() / "db.sqlite");
  const auto user = db.AuthenticateDevice("device-abcdefghij", true, "");
  const gmserver::Caller caller{user.userId};
  db.Write(caller, {{"c", "taken", user.userId, "{}", "", 1, 1}});
  // The valid write comes first and the refused one second: "*" allows a write only where no
  // object exists, and "taken" does. Finding "new" absent shows that the whole batch was undone.
  const std::vector<gmserver::StorageWrite> batch = {{"c", "new", user.userId, "{}", "", 1, 1},
                                                     {"c", "taken", user.userId, "{}", "*", 1, 1}};
  EXPECT_THROW(db.Write(caller, batch), gmserver::ApiError);
  EXPECT_TRUE(db.Read(caller, {{"c", "new", user.userId}}).empty());
}

TEST(Database, ClientsCannotOverwriteObjectsTheServerLockedButTheServerCan) {
  servertest::TempDir dir;
  gmserver::Database db(dir.path() / "db.sqlite");
  const auto user = db.AuthenticateDevice("device-abcdefghij", true, "");
  // An empty Caller stands for the server, one with a user id for a client. The final 0 closes the
  // object to its owner's writes, while the 1 before it still lets the owner read.
  db.Write(gmserver::Caller{}, {{"user_data", "save", user.userId, R"({"a":1})", "", 1, 0}});
  // The client asks for a writable object itself, but the permission already stored decides.
  EXPECT_THROW(db.Write(gmserver::Caller{user.userId}, {{"user_data", "save", user.userId, R"({"a":2})", "", 1, 1}}),
               gmserver::ApiError);
  EXPECT_EQ(db.Read(gmserver::Caller{user.userId}, {{"user_data", "save", user.userId}})[0].value, R"({"a":1})");
  db.Write(gmserver::Caller{}, {{"user_data", "save", user.userId, R"({"a":3})", "", 1, 0}});
  EXPECT_EQ(db.Read(gmserver::Caller{}, {{"user_data", "save", user.userId}})[0].value, R"({"a":3})");
}

TEST(Database, DeviceSignInFindsTheSameAccountAndRefusesUnknownDevicesWithoutCreate) {
  servertest::TempDir dir;
  gmserver::Database db(dir.path() / "db.sqlite");
  const auto first = db.AuthenticateDevice("device-abcdefghij", true, "");
  EXPECT_TRUE(first.created);
  // Create is false here, so success means the account was found and not made.
  const auto again = db.AuthenticateDevice("device-abcdefghij", false, "");
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.userId, first.userId);
  EXPECT_THROW(db.AuthenticateDevice("device-unknown-000", false, ""), gmserver::ApiError);
  db.LinkCustom(first.userId, "custom-123456");
  const auto other = db.AuthenticateDevice("device-second-0000", true, "");
  EXPECT_THROW(db.LinkCustom(other.userId, "custom-123456"), gmserver::ApiError);
  // The refused link has not moved the custom id, which still leads to the first account.
  EXPECT_EQ(db.AuthenticateCustom("custom-123456", false, "").userId, first.userId);
}

}  // namespace
