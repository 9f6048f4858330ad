// The game-data pass against gildmere-server: the document laid over the defaults, cached,
// read back and installed; the product list; and every failure leaving the earlier copy.
#include "online/core/NakamaGameDataHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/record/DesEncryption.h"
#include "core/record/FileIOHelper.h"
#include "core/record/GameDataSchema.h"
#include "core/config/GeneralConfig.h"
#include "core/app/MainThreadDispatcher.h"
#include "engine/system/Application.h"
#include "engine/system/PlayerPrefs.h"
#include "online/core/JsonRecord.h"
#include "support/EngineFixture.h"
#include "support/LocalGameServer.h"
#include "support/ScopedDataDir.h"

namespace {

using game::Config;
using game::GeneralConfig;
using game::NakamaGameDataHandler;
using nlohmann::json;

// Runs the game-data pass against a local server process that holds this document, then checks the
// installed config, the cache file, the stored version and the log. A pass fetches the document,
// caches it and installs it in GeneralConfig, then does the same for the product list without a
// cache check here. Tests inject faults into single server functions and run further passes to see
// which earlier copy survives. Reset clears only what is in memory, so a pass after it behaves
// like a new start with the old cache.
const json kServerDocument = {{"ChatBot", {{"is_active", true}}},
                              {"GameAssets", {{"Avatars", json::array({{{"id", "5"}, {"coin_price", 300}}})}}},
                              {"SaleOfferMap", {{"com.qemra.gildmere.sale_1", 99000}}},
                              {"Event", {{"is_active", false}}}};

class NakamaGameDataHandlerTest : public testing_support::EngineFixture {
 protected:
  NakamaGameDataHandlerTest() {
    // Creates the dispatcher on the test's thread before any pass runs.
    game::MainThreadDispatcher::Instance();
    Reset();
  }
  ~NakamaGameDataHandlerTest() override { Reset(); }
  // The cache file and the stored version are left alone. The config becomes a fresh default
  // rather than null, while the product list becomes null, which is its state before a first
  // successful fetch.
  static void Reset() {
    GeneralConfig::GameConfig = std::make_shared<Config>();
    GeneralConfig::ProductInventory.reset();
    NakamaGameDataHandler::ResetForTests();
  }

  void SetUp() override {
    // Done here and not in the constructor because a failed ASSERT returns from the function,
    // which a constructor does not allow.
    ASSERT_TRUE(server.running()) << server.process().output();
    client = server.NewClient();
    session = server.SignIn(*client, "game-data-device-01");
    ASSERT_TRUE(session);
  }

  // Each pass uses the same client and session; only verbose logging varies. FinishTask must
  // report success even in the tests with failing fetches, so those failures are handled inside
  // the pass.
  void Pass(bool debugLogging = false) {
    game::NakamaConfig config = server.Config();
    config.debugLogging = debugLogging;
    ASSERT_TRUE(testing_support::FinishTask(NakamaGameDataHandler::InitializeAsync(client, session, config)));
  }
  std::string CachePath() const { return engine::Application::persistentDataPath() + "/ServerGameData.dat"; }
  // Decodes the file without going through the handler, so a change of password or format in the
  // handler fails the comparison instead of going unnoticed.
  std::shared_ptr<Config> ReadCacheWithShippedPassword() const {
    const store::NrbfReader reader(game::GameDataSchema::Types());
    const auto root = game::FileIOHelper::ReadEncrypted(CachePath(), game::DesEncryption("Tinderhelms.LoftKeys@7351"), reader);
    return std::make_shared<Config>(store::NrbfDecode<Config>(*root));
  }
  // Asks the server directly, which gives an expected value that does not depend on the handler.
  std::string ServerVersion() {
    return server.process().Rpc(session->AuthToken(), "get_game_data_version_rpc")["data"]["version"];
  }

  // Members are destroyed in reverse order: session and client go before the server, and the data
  // folder goes last.
  testing_support::ScopedDataDir dataDir;
  testing_support::LocalGameServer server{kServerDocument};
  std::shared_ptr<nakama::Client> client;
  std::shared_ptr<nakama::Session> session;
};

TEST_F(NakamaGameDataHandlerTest, FirstRunCachesAndInstallsTheServerDocumentOverTheDefaults) {
  Pass();
  // The expected config is read from the same document, so fields absent from it hold their
  // defaults on both sides. The comparisons below are by value.
  const auto expected = game::JsonRecord::Read<Config>(kServerDocument.dump());
  EXPECT_EQ(engine::PlayerPrefs::GetString("GameDataVersion"), ServerVersion());
  ASSERT_TRUE(std::filesystem::exists(CachePath()));
  EXPECT_EQ(*ReadCacheWithShippedPassword(), *expected);
  ASSERT_TRUE(GeneralConfig::GameConfig);
  EXPECT_EQ(*GeneralConfig::GameConfig, *expected);
  EXPECT_FALSE(GeneralConfig::GameConfig->Event->is_active);
  EXPECT_EQ(GeneralConfig::GameConfig->GameAssets->GetAvatarMap().at("5").CoinPrice, 300);
  ASSERT_TRUE(GeneralConfig::ProductInventory);
  EXPECT_FALSE(GeneralConfig::ProductInventory->GetSkuToPriceMap().empty());
  EXPECT_TRUE(NakamaGameDataHandler::IsInitialized());
  // Quiet when all is well and verbose logging is off.
  EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().message;
}

TEST_F(NakamaGameDataHandlerTest, VerboseLoggingTellsEachStepWithThePrefix) {
  Pass(true);
  EXPECT_TRUE(log.Contains("[GameDataHandler] Initializing game data synchronization..."));
  EXPECT_TRUE(log.Contains("[GameDataHandler] Game data fetched and cached successfully (version: " + ServerVersion() + ")"));
  EXPECT_TRUE(log.Contains("[GameDataHandler] Product inventory initialization complete"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(NakamaGameDataHandlerTest, AFailingVersionFunctionGivesATickVersionAndStillInstalls) {
  // Only the version function fails; the document itself still arrives. The version then has to
  // come from the client: 18 characters, all of them digits.
  server.process().SetFaults({{"rpc_error_codes", {{"get_game_data_version_rpc", 500}}}});
  Pass();
  const std::string version = engine::PlayerPrefs::GetString("GameDataVersion");
  EXPECT_EQ(version.size(), 18u) << version;
  EXPECT_EQ(version.find_first_not_of("0123456789"), std::string::npos) << version;
  EXPECT_TRUE(GeneralConfig::GameConfig->ChatBot->is_active);
}

TEST_F(NakamaGameDataHandlerTest, AFailingFetchInstallsTheEarlierCacheAndKeepsItsVersion) {
  Pass();
  const std::string version = engine::PlayerPrefs::GetString("GameDataVersion");
  // Forgets the installed config, so the values checked below can only come from the cache file.
  Reset();
  // This fault replaces the reply's body rather than returning an error code. The unreadable reply
  // is reported as code -1, and the stored version must not change.
  server.process().SetFaults({{"rpc_payloads", {{"get_game_data_rpc", "not json"}}}});
  Pass();
  EXPECT_TRUE(GeneralConfig::GameConfig->ChatBot->is_active);
  EXPECT_FALSE(GeneralConfig::GameConfig->Event->is_active);
  EXPECT_EQ(engine::PlayerPrefs::GetString("GameDataVersion"), version);
  EXPECT_TRUE(log.Contains("[GameDataHandler] Failed to fetch game data: Unknown error (code: -1) - Unknown error"));
}

TEST_F(NakamaGameDataHandlerTest, AFailingFetchWithoutCacheKeepsTheDocumentInPlace) {
  server.process().SetFaults({{"rpc_error_codes", {{"get_game_data_rpc", 2}}}});
  // Keeps the pointer, so the check after the pass is for the very same object and not just for
  // equal content.
  const std::shared_ptr<Config> before = GeneralConfig::GameConfig;
  Pass();
  EXPECT_EQ(GeneralConfig::GameConfig, before);
  EXPECT_EQ(log.CountContaining("[GameDataHandler] Game data is null after initialization"), 1u);
  EXPECT_EQ(log.CountContaining("[GameDataHandler] Failed to fetch game data: Server error (storage/wallet operation failed)"), 1u);
  // No version may be stored when no document was obtained.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("GameDataVersion"));
}

TEST_F(NakamaGameDataHandlerTest, ADamagedCacheWithAFailingFetchIsReportedAndIgnored) {
  // Opening a stream for writing does not create missing folders, so they are made first.
  std::filesystem::create_directories(std::filesystem::path(CachePath()).parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the pass reads it.
  std::ofstream(CachePath(), std::ios::binary) << "definitely not a cache file";
  server.process().SetFaults({{"rpc_error_codes", {{"get_game_data_rpc", 2}}}});
  const std::shared_ptr<Config> before = GeneralConfig::GameConfig;
  Pass();
  EXPECT_EQ(GeneralConfig::GameConfig, before);
  EXPECT_EQ(log.CountContaining("[GameDataHandler] Failed to load cached game data: "), 1u);
  // The next good fetch replaces it.
  server.process().SetFaults(json::object());
  // Runs without a Reset in between: an earlier pass must not keep a later one from fetching.
  Pass();
  EXPECT_TRUE(GeneralConfig::GameConfig->ChatBot->is_active);
}

TEST_F(NakamaGameDataHandlerTest, AFailedProductListIsAbsentFirstAndKeepsTheEarlierListLater) {
  // The fault hits only the product function. With no earlier list to keep, the result is null and
  // one message says so.
  server.process().SetFaults({{"rpc_error_codes", {{"get_product_inventory_rpc", 1}}}});
  Pass();
  EXPECT_FALSE(GeneralConfig::ProductInventory);
  EXPECT_EQ(log.CountContaining("[GameDataHandler] Product inventory is null after initialization"), 1u);
  EXPECT_EQ(log.CountContaining("[GameDataHandler] Failed to fetch product inventory: Invalid request format or parameters"), 1u);
  // An empty object clears the faults, so this pass delivers the list that the last part compares
  // against.
  server.process().SetFaults(json::object());
  Pass();
  const auto earlier = GeneralConfig::ProductInventory;
  ASSERT_TRUE(earlier);
  // The reply is valid JSON and claims success, but bank is a number that the product list cannot
  // be built from. The failure therefore comes at deserialising, and the earlier object stays
  // installed.
  server.process().SetFaults({{"rpc_payloads", {{"get_product_inventory_rpc", R"({"success":true,"data":{"bank":7}})"}}}});
  Pass();
  EXPECT_EQ(GeneralConfig::ProductInventory, earlier);
  EXPECT_EQ(log.CountContaining("[GameDataHandler] Failed to deserialize product inventory JSON: "), 1u);
}

TEST_F(NakamaGameDataHandlerTest, TheCachePasswordNeverReachesTheLog) {
  // Verbose logging is on so that the pass writes its step messages too, giving the search more
  // lines to cover.
  Pass(true);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("Tinderhelms"), std::string::npos) << line.message;
}

}  // namespace
