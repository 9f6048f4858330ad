// Brings the server's game-data document and product list into the game after each sign-in:
// the document is fetched, laid over the defaults, cached encrypted in the data folder, read
// back from the cache and installed (so an earlier copy survives a failed fetch); the product
// list is fetched and installed, never cached. No task of the loader fails.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/config/Config.h"
#include "core/record/ProductInventory.h"
#include "online/core/NakamaConfig.h"
#include "online/core/ServerTask.h"

namespace nakama {
class Client;
class Session;
}  // namespace nakama

namespace game {

class NakamaGameDataHandler {
 public:
  using Client = std::shared_ptr<nakama::Client>;
  using Session = std::shared_ptr<nakama::Session>;

  static constexpr const char* GAME_DATA_VERSION_KEY = "GameDataVersion";
  static constexpr const char* GAME_DATA_ENCRYPTED_FILE = "/ServerGameData.dat";
  static constexpr const char* PRODUCT_INVENTORY_VERSION_KEY = "ProductInventoryVersion";
  static constexpr const char* PRODUCT_INVENTORY_ENCRYPTED_FILE = "/ServerProductInventory.dat";
  // The cache passwords are the settings "gamedata.cachePassword" and
  // "productInventory.cachePassword"; never logged.
  static std::string GAME_DATA_ENCRYPTION_KEY();
  static std::string PRODUCT_INVENTORY_ENCRYPTION_KEY();

  // One pass: the game data (fetch, cache, read back, install), then the product list.
  static ServerTask<void> InitializeAsync(Client client, Session session, std::optional<NakamaConfig> config);
  static ServerTask<void> InitializeProductInventoryAsync(Client client, Session session, bool debugLogging);
  static ServerTask<void> FetchAndCacheGameDataAsync(Client client, Session session, bool debugLogging);
  static ServerTask<void> FetchProductInventoryDirectAsync(Client client, Session session, bool debugLogging);
  // The server's version text, or the UTC time in 100 ns ticks since year 1 when there is none.
  static ServerTask<std::string> GetServerVersionString(Client client, Session session, bool debugLogging);

  static std::shared_ptr<Config> GetCachedGameData();
  static std::string GetCachedVersion();
  static void SaveGameDataToCache(const Config& gameData, const std::string& version);

  // Nothing in the game calls these; kept for tools and support.
  static ServerTask<void> ForceRefreshAsync(Client client, Session session);
  static ServerTask<void> CheckAndSyncGameDataAsync(Client client, Session session, bool debugLogging);
  static ServerTask<void> CheckAndSyncProductInventoryAsync(Client client, Session session, bool debugLogging);
  static ServerTask<void> FetchAndCacheProductInventoryAsync(Client client, Session session, bool debugLogging);
  static ServerTask<std::string> GetServerProductInventoryVersionString(Client client, Session session, bool debugLogging);
  static void SaveProductInventoryToCache(const ProductInventory& productInventory, const std::string& version);
  static std::shared_ptr<ProductInventory> GetCachedProductInventory();
  static std::string GetCachedProductInventoryVersion();
  static void ClearCache();

  static bool IsInitialized() { return _isInitialized; }

  static void Log(const std::string& message, bool forceLog = false);
  static void LogError(const std::string& message);

  // Forgets the pass state (tests).
  static void ResetForTests();

 private:
  static inline bool _isInitialized = false;
  static inline std::optional<NakamaConfig> _config;
};

}  // namespace game
