// The old companion account's hand-over against scripted server answers: when it asks, what it
// sends, and when it lets go of the device's old keys.
#include "online/services/NakamaChatBotMigration.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app/MainThreadDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/system/PlayerPrefs.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaManager.h"
#include "support/EngineFixture.h"
#include "support/FakeNakamaServer.h"
#include "support/ScriptedNakama.h"
#include "support/ScopedDataDir.h"

namespace {

using game::NakamaChatBotMigration;
using json = nlohmann::json;
using testing_support::CannedAnswer;

// Method and path in the form under which the scripted server files its answers. Calls() below
// compares against the same text.
constexpr const char* kRpc = "POST /v2/rpc/migrate_chat_bot_rpc";

using testing_support::Payload;

class CompanionHandOver : public testing_support::EngineFixture {
 protected:
  // The default answer is a success. A test that wants the keys kept has to script another answer
  // first, and a test that expects no request would notice the keys going.
  CompanionHandOver() {
    testing_support::SignInAgainst(manager, server);
    server.Answer(kRpc, Payload(R"({"success":true,"message":"migrated"})"));
  }

  // Writes both keys as an old install would have them. The number is what gets sent; the second
  // key only has to be deleted along with it.
  static void StoreOldId(int id) {
    engine::PlayerPrefs::SetInt(NakamaChatBotMigration::AccountHandlerUserIDKey, id);
    engine::PlayerPrefs::SetString(NakamaChatBotMigration::AccountHandlerGameIDKey, "g-1");
  }
  // This is not the opposite of KeysGone. If only one key is left, both functions return false, so
  // a half-done deletion fails either check.
  static bool KeysKept() {
    return engine::PlayerPrefs::HasKey(NakamaChatBotMigration::AccountHandlerUserIDKey) &&
           engine::PlayerPrefs::HasKey(NakamaChatBotMigration::AccountHandlerGameIDKey);
  }
  static bool KeysGone() {
    return !engine::PlayerPrefs::HasKey(NakamaChatBotMigration::AccountHandlerUserIDKey) &&
           !engine::PlayerPrefs::HasKey(NakamaChatBotMigration::AccountHandlerGameIDKey);
  }
  // Starts the component as the game does and lets its first check finish.
  NakamaChatBotMigration* Begin() {
    NakamaChatBotMigration* migration = NakamaChatBotMigration::Instance();
    Settle();
    return migration;
  }
  // Lets the answers of the calls in flight arrive.
  void Settle() { StepWithIo(30); }
  // Raises the sign-in event by hand and gives its answer time to arrive. It does not touch the
  // online flag.
  void SignedIn() {
    manager.OnAuthenticationSuccess.Invoke();
    Settle();
  }
  std::vector<json> Calls() {
    std::vector<json> out;
    for (const auto& seen : server.Seen()) {
      // The body is parsed twice: a server function receives its payload as a JSON string, so the
      // first parse gives text and the second gives the object inside it.
      if ("POST " + seen.path == kRpc) out.push_back(json::parse(json::parse(seen.body).get<std::string>()));
    }
    return out;
  }

  // These members are built in this order and before the constructor body runs, which already uses
  // the manager and the server.
  testing_support::ScopedDataDir data;
  testing_support::FakeNakamaHttp server;
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& manager = go.AddComponent<game::NakamaManager>();
};

TEST_F(CompanionHandOver, ADeviceWithoutAnOldIdNeverAsks) {
  Begin();
  // Repeated sign-ins are tried as well, since each one is an occasion for the check.
  SignedIn();
  SignedIn();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(CompanionHandOver, ANegativeIdDeletesBothKeysWithoutAsking) {
  StoreOldId(-5);
  Begin();
  EXPECT_TRUE(KeysGone());
  EXPECT_TRUE(Calls().empty());
}

TEST_F(CompanionHandOver, IdZeroIsSentInDecimalAndTheKeysGoAfterTheServerTookIt) {
  // Zero is a real id. Since a device without the key sends nothing, the component has to go by
  // whether the key exists and not by its value.
  StoreOldId(0);
  Begin();
  EXPECT_EQ(Calls(), (std::vector<json>{json{{"user_id", "0"}}}));
  EXPECT_TRUE(KeysGone());
  // Reads the stored values again. A deletion made only in memory would bring the keys back here.
  engine::PlayerPrefs::Reload();
  EXPECT_TRUE(KeysGone()) << "the deletion was not saved";
  SignedIn();
  // Still one call: once the hand-over is done, later sign-ins do not repeat it.
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(CompanionHandOver, OfflineAtStartItAsksAtTheNextSignIn) {
  StoreOldId(426);
  manager.isOnline = false;
  NakamaChatBotMigration* migration = Begin();
  // A sign-in whose socket is not up yet finds the server offline.
  SignedIn();
  EXPECT_TRUE(log.Contains("[NakamaChatBotMigration] Cannot migrate - Nakama offline"));
  // Being offline does not count as checked. Otherwise the sign-in below would not ask at all.
  EXPECT_FALSE(migration->MigrationChecked());
  EXPECT_TRUE(Calls().empty());
  manager.isOnline = true;
  SignedIn();
  EXPECT_EQ(Calls(), (std::vector<json>{json{{"user_id", "426"}}}));
  EXPECT_TRUE(KeysGone());
}

TEST_F(CompanionHandOver, ARefusalOrAFailedCallKeepsTheKeysAndTheNextSignInTriesAgain) {
  // Three ways to fail: a refusal with a message, an error object and a failed request. For the
  // error object, the log shows the text belonging to code 2 and not the server's own "x".
  const struct {
    CannedAnswer answer;
    const char* logged;
  } cases[] = {
      {Payload(R"({"success":false,"message":"this account belongs to another device"})"),
       "[NakamaChatBotMigration] Migration returned success=false: this account belongs to another device"},
      {Payload(R"({"success":false,"error":{"code":2,"message":"x"}})"),
       "[NakamaChatBotMigration] Migration error: Server error (storage/wallet operation failed)"},
      {{500, R"({"code":13,"message":"Internal Server Error"})"}, "[NakamaChatBotMigration] Migration failed: null response"},
  };
  // Stored once for all rounds. Each case can only send again because the one before it kept the
  // keys.
  StoreOldId(426);
  NakamaChatBotMigration* migration = nullptr;
  size_t calls = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    server.Answer(kRpc, c.answer);
    // The first check runs at start, the others at the sign-ins after it.
    if (migration == nullptr) {
      migration = Begin();
    } else {
      SignedIn();
    }
    // Each round adds exactly one request, so the count runs 1, 2, 3 and a failure is not retried
    // within its round.
    EXPECT_EQ(Calls().size(), ++calls);
    EXPECT_TRUE(KeysKept());
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_FALSE(migration->MigrationChecked());
  }
  server.Answer(kRpc, Payload(R"({"success":true})"));
  SignedIn();
  EXPECT_TRUE(KeysGone());
  // The mark is set only by a success, after three failures that left it clear.
  EXPECT_TRUE(migration->MigrationChecked());
}

}  // namespace
