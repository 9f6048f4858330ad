// The game's server modules as the game calls them: the save functions, game data, products,
// versions and the functions that answer empty records for now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <openssl/evp.h>

#include "ServerProcess.h"

namespace {

using nlohmann::json;
using servertest::ServerOptions;
using servertest::ServerProcess;

// Runs one server child process for the whole suite and calls its functions over HTTP as signed-in
// players. SetUpTestSuite starts it and TearDownTestSuite deletes it, so stored data outlives a
// single test; NewPlayer keeps tests apart by signing in with a device id of its own. Call sends a
// player's request and returns the parsed answer, while credits and broken saves are put in place
// through ServerRpc with the player's user id. The conflict tests carry a time from one answer
// into lastSyncTime of a later push. The level limits test at the end needs no server and compares
// files on disk.
class SaveModulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Fault switches are off, so the start waits for the main port alone. The fixture modules are
    // on, which also passes the files root under the source's server folder.
    server_ = new ServerProcess(ServerOptions{false, true, {}});
    // A failed start leaves the object in place, so its output can be printed here and
    // TearDownTestSuite can still delete it.
    ASSERT_TRUE(server_->running()) << server_->output();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // The counter separates players within one run and the process id separates runs. Tests can
  // therefore expect an empty save without cleaning up after each other.
  ServerProcess::SignedIn NewPlayer() {
    static int n = 0;
    return server_->SignIn("save-player-" + std::to_string(++n) + "-" + std::to_string(::getpid()));
  }
  // Throws if the HTTP status is not 200. A refusal by the function itself comes back as a normal
  // answer with success false, which is what the tests inspect.
  static json Call(const ServerProcess::SignedIn& p, const char* id, const json& request = json::object()) {
    return server_->Rpc(p.token, id, request);
  }
  static ServerProcess* server_;
};
ServerProcess* SaveModulesTest::server_ = nullptr;

// The tests rely on these values: coin 340 and level 12 are the starting point for the credits,
// deltas and no-change cases below. The inner {1, 2} becomes a JSON array, because its first
// element is not a pair.
const json kSave = {{"level", 12}, {"coin", 340}, {"UnlockRoleIDList", {1, 2}}, {"castleName", "Dar"}};

TEST_F(SaveModulesTest, ANewPlayerHasNoDataUntilTheFirstPush) {
  const auto p = NewPlayer();
  // Having no save is a successful answer to the status call, with time 0. Fetching in the same
  // state is an error with code 4.
  EXPECT_EQ(Call(p, "check_user_data_status_rpc"), json({{"success", true}, {"hasData", false}, {"lastUpdateTime", 0}}));
  const auto fetch = Call(p, "fetch_user_data_rpc");
  EXPECT_EQ(fetch["success"], false);
  EXPECT_EQ(fetch["error"]["code"], 4);

  // lastSyncTime -1 is what these tests send for a client that holds no server time yet.
  const auto push = Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "Initial data push for new user"}, {"lastSyncTime", -1}});
  EXPECT_EQ(push["success"], true);
  EXPECT_EQ(push["serverDataNewer"], false);
  EXPECT_EQ(push["serverCoin"], 340);
  const int64_t updateTime = push["updateTime"];
  EXPECT_GT(updateTime, 0);

  const auto status = Call(p, "check_user_data_status_rpc");
  EXPECT_EQ(status["hasData"], true);
  // The push, the status and the fetch must report the same time, since a client may take its next
  // lastSyncTime from any of them.
  EXPECT_EQ(status["lastUpdateTime"], updateTime);
  const auto fetched = Call(p, "fetch_user_data_rpc");
  EXPECT_EQ(fetched["data"], kSave);
  EXPECT_EQ(fetched["lastUpdateTime"], updateTime);
}

TEST_F(SaveModulesTest, EachPushMovesTheTimestampForward) {
  const auto p = NewPlayer();
  int64_t last = 0;
  for (int i = 0; i < 5; ++i) {
    const auto push = Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "r"}, {"lastSyncTime", last}});
    ASSERT_EQ(push["success"], true);
    // The comparison is strict: two pushes that follow each other at once must still get different
    // times, or a later change could not be told from an earlier one. The first round sends 0 and
    // is accepted too.
    EXPECT_GT(push["updateTime"].get<int64_t>(), last);
    last = push["updateTime"];
  }
}

TEST_F(SaveModulesTest, AClientThatNeverSyncedMeetsNoConflictUnlessACreditWasMade) {
  const auto p = NewPlayer();
  json later = kSave;
  later["level"] = 18;
  // A first push whose answer the client never saw, then its next push, both with no time.
  for (const json& data : {kSave, later}) {
    const auto push = Call(p, "update_user_data_rpc", {{"data", data}, {"reason", "r"}, {"lastSyncTime", -1}});
    EXPECT_EQ(push["success"], true);
    EXPECT_EQ(push["serverDataNewer"], false) << push.dump();
  }
  // The second push really replaced the first: level went from 12 to 18 although the client named
  // no time.
  EXPECT_EQ(Call(p, "fetch_user_data_rpc")["data"]["level"], 18);
  // The credit changes the server's copy outside the client's own pushes. After it, the same -1
  // that was accepted twice above is answered as older than the server.
  server_->ServerRpc("test_credit_rpc", {{"user_id", p.userId}, {"coin", 900}});
  const auto credited = Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "r"}, {"lastSyncTime", -1}});
  EXPECT_EQ(credited["serverDataNewer"], true) << "a credit the client has not seen is still kept";
}

TEST_F(SaveModulesTest, ADeltaChangesOnlyTheNamedFieldsAndCountsRealChanges) {
  const auto p = NewPlayer();
  const auto noCopy = Call(p, "update_user_data_delta_rpc", {{"delta", {{"changes", {{"coin", 1}}}}}, {"reason", "r"}});
  EXPECT_EQ(noCopy["error"]["code"], 4) << "a delta needs a full copy first";
  Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "r"}, {"lastSyncTime", -1}});
  const auto delta = Call(p, "update_user_data_delta_rpc",
                          {{"delta", {{"changes", {{"coin", 500}, {"level", 12}, {"isBanking", true}}}}}, {"reason", "Auto-sync on data change"}});
  EXPECT_EQ(delta["success"], true);
  // Three fields are sent but level is already 12. Only coin (340 to 500) and the new isBanking
  // differ from the stored copy, which gives 2.
  EXPECT_EQ(delta["changedFieldsCount"], 2);
  const auto fetched = Call(p, "fetch_user_data_rpc");
  EXPECT_EQ(fetched["data"]["coin"], 500);
  EXPECT_EQ(fetched["data"]["level"], 12);
  // castleName was not in the delta, so its survival shows that the changes are merged into the
  // copy and do not replace it.
  EXPECT_EQ(fetched["data"]["castleName"], "Dar");
  EXPECT_EQ(fetched["lastUpdateTime"], delta["updateTime"]);
}

TEST_F(SaveModulesTest, MalformedSaveRequestsAreRefusedWithCodeOne) {
  const auto p = NewPlayer();
  // The cases are a request with no data, data that is a string, and data that is an array.
  const json bad[] = {
      json::object(),
      {{"data", "not a record"}},
      {{"data", {1, 2}}, {"reason", "list"}},
  };
  for (const auto& request : bad) {
    SCOPED_TRACE(request.dump());
    EXPECT_EQ(Call(p, "update_user_data_rpc", request)["error"]["code"], 1);
  }
  // This player has no full copy, which would give code 4 for a well-formed delta. Code 1 shows
  // that the field name is checked before the copy is looked up.
  EXPECT_EQ(Call(p, "update_user_data_delta_rpc", {{"delta", {{"changes", {{"bad key!", 1}}}}}})["error"]["code"], 1);
  EXPECT_EQ(Call(p, "check_user_data_status_rpc")["hasData"], false) << "nothing was written";
  // The payload here is valid JSON but a string, so the function has to check the type of the
  // whole request and not just its fields.
  EXPECT_EQ(server_->Rpc(p.token, "update_user_data_rpc", json("a payload that is no object"))["error"]["code"], 1);
}

TEST_F(SaveModulesTest, PendingPurchasesHoldThePushBackUntilAcknowledged) {
  const auto p = NewPlayer();
  const auto first = Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "r"}, {"lastSyncTime", -1}});
  // Leaves two transactions pending and sets coin to 1340 on the server, 1000 above the pushed
  // 340.
  server_->ServerRpc("test_credit_rpc", {{"user_id", p.userId}, {"pending", {"t1", "t2"}}, {"coin", 1340}});

  // The time sent is older than the credit, yet the answer is code 10 and not "newer": pending
  // purchases are looked at before times are compared.
  const auto held = Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "r"}, {"lastSyncTime", first["updateTime"]}});
  EXPECT_EQ(held["success"], false);
  EXPECT_EQ(held["error"]["code"], 10);
  EXPECT_EQ(held["error"]["message"], "pending_purchases:t1,t2");
  EXPECT_EQ(held["pending_purchases"], json({"t1", "t2"}));
  EXPECT_EQ(Call(p, "update_user_data_delta_rpc", {{"delta", {{"changes", {{"coin", 1}}}}}})["error"]["code"], 10);

  const auto ack = Call(p, "acknowledge_purchases_rpc", {{"transaction_ids", {"t1", "t2", "unknown"}}});
  EXPECT_EQ(ack["success"], true);
  // Three ids are sent but "unknown" was never pending, so it is passed over without failing the
  // call and 2 are counted.
  EXPECT_EQ(ack["acknowledgedCount"], 2);
  // Acknowledging t1 again counts 0, so a client may repeat the call after losing an answer.
  EXPECT_EQ(Call(p, "acknowledge_purchases_rpc", {{"transaction_ids", {"t1"}}})["acknowledgedCount"], 0);

  // The server's copy was credited after the client's last write: a delta is turned away without
  // an error, so the client sends its full copy...
  const auto delta = Call(p, "update_user_data_delta_rpc", {{"delta", {{"changes", {{"coin", 7}}}}}, {"reason", "r"}});
  EXPECT_EQ(delta["success"], false);
  EXPECT_FALSE(delta.contains("error"));
  // ...and the full push is answered "newer".
  const auto newer = Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "r"}, {"lastSyncTime", first["updateTime"]}});
  EXPECT_EQ(newer["success"], true);
  EXPECT_EQ(newer["serverDataNewer"], true);
  EXPECT_EQ(newer["serverCoin"], 1340);
  EXPECT_EQ(Call(p, "fetch_user_data_rpc")["data"]["coin"], 1340) << "the credited copy was kept";

  // After pulling, the client pushes with the server's time and is accepted.
  const auto pulled = Call(p, "fetch_user_data_rpc");
  json data = pulled["data"];
  data["level"] = 13;
  // The time sent is now the one the fetch returned, so the server's copy no longer counts as
  // newer and the changed level goes in on top of the credited coins.
  const auto accepted = Call(p, "update_user_data_rpc", {{"data", data}, {"reason", "r"}, {"lastSyncTime", pulled["lastUpdateTime"]}});
  EXPECT_EQ(accepted["success"], true);
  EXPECT_EQ(accepted["serverDataNewer"], false);
  EXPECT_GT(accepted["updateTime"].get<int64_t>(), pulled["lastUpdateTime"].get<int64_t>());
}

TEST_F(SaveModulesTest, AnIncompleteServerCopyAnswersCodeFour) {
  const auto p = NewPlayer();
  // No push comes before this, so the broken copy is the player's only one. Unlike a player with
  // no save, whose status succeeds with hasData false, this one gets an error.
  server_->ServerRpc("test_break_save_rpc", {{"user_id", p.userId}});
  const auto status = Call(p, "check_user_data_status_rpc");
  EXPECT_EQ(status["success"], false);
  EXPECT_EQ(status["error"]["code"], 4);
  EXPECT_EQ(status["error"]["message"], "No data or incomplete data");
  // A full push repairs it.
  EXPECT_EQ(Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "Fixing incomplete data"}})["success"], true);
  EXPECT_EQ(Call(p, "check_user_data_status_rpc")["hasData"], true);
}

TEST_F(SaveModulesTest, TheClientCannotWriteItsSaveObjectDirectly) {
  const auto p = NewPlayer();
  Call(p, "update_user_data_rpc", {{"data", kSave}, {"reason", "r"}});
  // The storage call takes the value as JSON text inside JSON, hence the raw string. The player's
  // own token is used, so the refusal concerns the object and not the sign-in.
  const json w = {{"objects", {{{"collection", "user_data"}, {"key", "save"}, {"value", R"({"data":{"coin":999999}})"}}}}};
  auto res = server_->Client().Put("/v2/storage", ServerProcess::Bearer(p.token), w.dump(), "application/json");
  EXPECT_EQ(res->status, 400);
  // The coins from the push are still there, so the refused write left no trace.
  EXPECT_EQ(Call(p, "fetch_user_data_rpc")["data"]["coin"], 340);
}

TEST_F(SaveModulesTest, NoPurchaseIsAcceptedYet) {
  const auto p = NewPlayer();
  const auto answer = Call(p, "validate_purchase_rpc", {{"transactionId", "token-1"}, {"productId", "com.qemra.gildmere.coin_1"}, {"store", 5}});
  EXPECT_EQ(answer["success"], false);
  EXPECT_NE(answer["error"]["code"], 0);
  // An empty request gets the malformed-request code, as the save functions do.
  EXPECT_EQ(Call(p, "validate_purchase_rpc", json::object())["error"]["code"], 1);
}

// Gives the first 8 bytes of the file's SHA-256 as 16 lowercase hex digits. The file is read in
// binary so that the hash covers its exact bytes.
std::string Sha256Prefix(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), d, &n, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned i = 0; i < 8; ++i) {
    // The high half of the byte goes first: 0xAF gives 'a', then 'f'.
    hex.push_back("0123456789abcdef"[d[i] >> 4]);
    hex.push_back("0123456789abcdef"[d[i] & 15]);
  }
  return hex;
}

TEST_F(SaveModulesTest, GameDataProductsAndVersionsComeFromTheShippedFiles) {
  const auto p = NewPlayer();
  const auto data = servertest::SourceDir() / "server/data";
  const auto doc = Call(p, "get_game_data_rpc");
  EXPECT_EQ(doc["success"], true);
  EXPECT_EQ(doc["data"]["SaleOfferMap"].size(), 17u);
  EXPECT_EQ(doc["data"]["SaleOfferMap"]["com.qemra.gildmere.sale_1"], 320000);
  // The version is derived from the file's content, so an edit to the file changes the expected
  // value here without touching the test.
  EXPECT_EQ(Call(p, "get_game_data_version_rpc")["data"]["version"], Sha256Prefix(data / "game_data.json"));
  const auto products = Call(p, "get_product_inventory_rpc");
  for (const char* list : {"bank", "sale", "shop"}) {
    // Stops the test before items() walks something that is not an object.
    ASSERT_TRUE(products["data"][list].is_object()) << list;
    for (const auto& [key, item] : products["data"][list].items()) {
      EXPECT_TRUE(item["sku_id"].is_string()) << key;
      EXPECT_TRUE(item["price"].is_number_integer()) << key;
    }
  }
  EXPECT_EQ(Call(p, "get_product_inventory_version_rpc")["data"]["version"], Sha256Prefix(data / "product_inventory.json"));
  const auto versions = Call(p, "get_app_versions_rpc");
  EXPECT_EQ(versions["data"]["current_version"], "1.072");
  EXPECT_TRUE(versions["data"]["min_version"].is_string());
}

TEST_F(SaveModulesTest, FunctionsOfLaterFeaturesAnswerEmptyRecords) {
  const auto p = NewPlayer();
  const char* lookups[] = {"get_my_tournament_achievements_rpc",
                           "mark_tournament_achievement_seen_rpc", "get_last_active_lucky_draw_rpc",
                           "refresh_chat_status_rpc", "get_dynamic_assets_rpc"};
  for (const char* id : lookups) {
    SCOPED_TRACE(id);
    const auto a = Call(p, id);
    // A lookup with nothing to show must still succeed, unlike the actions below, which answer
    // success false. Neither kind carries an error field.
    EXPECT_EQ(a["success"], true);
    EXPECT_FALSE(a.contains("error"));
  }
  EXPECT_EQ(Call(p, "get_last_active_lucky_draw_rpc")["leaderboard_id"], "");
  const char* actions[] = {"send_chatbot_message_rpc", "migrate_chat_bot_rpc", "purchase_asset_rpc",
                           "verify_qemra_messenger_sso_rpc", "unlink_qemra_messenger_rpc"};
  for (const char* id : actions) {
    SCOPED_TRACE(id);
    // One request body serves all the actions; what is checked is the shape of the answer, not how
    // the field is used.
    const auto a = Call(p, id, {{"tournament_id", "x"}});
    EXPECT_EQ(a["success"], false);
    EXPECT_FALSE(a.contains("error")) << "an action not done yet is no server error";
  }
}

// The server scores tournament plays on its own copy of the move limits: it must be the game's.
TEST(ServerData, TheLevelMoveLimitsAreThoseOfTheShippedLevels) {
  const auto source = servertest::SourceDir();
  std::ifstream limitsFile(source / "server/data/level_limits.json");
  // The limits are keyed by level number as text. The loop checks that each level file has a
  // matching entry, and the count at the end checks the other direction.
  const nlohmann::json limits = nlohmann::json::parse(limitsFile);
  size_t levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source / "resources/Levels")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    const nlohmann::json level = nlohmann::json::parse(in);
    // The number comes from inside the file, not from its name, and is written without padding:
    // level 7 looks up "7".
    const std::string number = std::to_string(level.at("level").get<int>());
    // Must stop the test on a missing key, because operator[] on a const object requires the key
    // to exist.
    ASSERT_TRUE(limits.contains(number)) << entry.path();
    EXPECT_EQ(limits[number], level.at("move")) << entry.path();
    ++levels;
  }
  // With 3 level files and 4 limits, every lookup above would pass and only this comparison would
  // fail.
  EXPECT_EQ(limits.size(), levels) << "a limit of a level that is not shipped";
}

}  // namespace
