// The game-data pass: fetch, lay over the defaults, cache, read back, install; then the product
// list. Every step logs its own failure and goes on.
#include "online/core/NakamaGameDataHandler.h"

#include <filesystem>
#include <system_error>

#include "core/record/DesEncryption.h"
#include "core/record/FileIOHelper.h"
#include "core/record/GameDataSchema.h"
#include "core/config/GeneralConfig.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/system/PlayerPrefs.h"
#include "engine/system/Settings.h"
#include "engine/loop/WallClock.h"
#include "online/core/JsonRecord.h"
#include "online/core/NakamaRPCUtility.h"

namespace game {

namespace {

// Brings the server's game data and product list into GeneralConfig. Game data goes by way of the
// disk: it is fetched, parsed into a Config, written encrypted with a version stamp in
// PlayerPrefs, then read back and installed, so an earlier run's file still serves when the fetch
// fails. The product list is installed straight from the answer. The version checks compare the
// stored stamp with the server's and, on a difference, fetch again into the cache only.
// InitializeAsync belongs first, because it stores the config that governs verbose logging.
constexpr const char* kPrefix = "[GameDataHandler] ";

// Joins by plain concatenation and adds no separator, so one of the two parts has to bring it.
std::string CachePath(const char* file) { return engine::Application::persistentDataPath() + file; }

const store::NrbfReader& GameDataReader() {
  static const store::NrbfReader reader(GameDataSchema::Types());
  return reader;
}

// "<code text> - <message>" for a failed call: code -1 when there was no answer.
template <class Response>
std::string FailureText(const std::shared_ptr<Response>& answer) {
  const int code = answer && answer->error ? answer->error->code : -1;
  // An error with an empty message reads the same as no error record: "Unknown error". For a null
  // answer the whole text is GetErrorMessage(-1) followed by " - Unknown error".
  const std::string message =
      answer && answer->error && !answer->error->message.empty() ? answer->error->message : "Unknown error";
  return NakamaRPCUtility::GetErrorMessage(code) + " - " + message;
}

template <class Response>
bool Failed(const std::shared_ptr<Response>& answer) {
  return !answer || answer->HasError();
}

// Serves as the version when the server names none. The current tick count is very unlikely to
// match a server version, so the next version check finds a difference and fetches again.
std::string TickVersion() { return std::to_string(engine::WallClock::UtcTicks()); }

void WriteCache(const char* versionKey, const std::string& version, const char* file, const store::NrbfObject& graph,
                const std::string& password) {
  engine::PlayerPrefs::SetString(versionKey, version);
  engine::PlayerPrefs::Save();
  const std::string path = CachePath(file);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FileIOHelper::WriteEncrypted(path, graph, DesEncryption(password));
}


}  // namespace

// Read afresh on each call. Saving and loading both use it, so the setting has to be the same at
// both times for the file to be read back.
std::string NakamaGameDataHandler::GAME_DATA_ENCRYPTION_KEY() {
  return engine::Settings::Get("gamedata.cachePassword").value_or(std::string());
}

std::string NakamaGameDataHandler::PRODUCT_INVENTORY_ENCRYPTION_KEY() {
  return engine::Settings::Get("productInventory.cachePassword").value_or(std::string());
}

void NakamaGameDataHandler::Log(const std::string& message, bool forceLog) {
  if (forceLog || (_config && _config->debugLogging)) engine::Debug::Log(kPrefix + message);
}

void NakamaGameDataHandler::LogError(const std::string& message) { engine::Debug::LogError(kPrefix + message); }

// Forgets only this class's own state: cache files, stored versions and what was installed in
// GeneralConfig stay.
void NakamaGameDataHandler::ResetForTests() {
  _isInitialized = false;
  _config.reset();
}

// Stores the config before anything else, since Log reads it. Client and session are by-value
// parameters, so the coroutine holds its own copies of them across each co_await.
ServerTask<void> NakamaGameDataHandler::InitializeAsync(Client client, Session session, std::optional<NakamaConfig> config) {
  _config = config;
  const bool verbose = config && config->debugLogging;
  try {
    Log("Initializing game data synchronization...", verbose);
    co_await FetchAndCacheGameDataAsync(client, session, verbose);
    // Reached even when the fetch failed, because that method logs its failures and returns
    // normally; the flag says the pass ran, not that data arrived.
    _isInitialized = true;
    Log("Game data initialization complete", verbose);
    // Reads the file back instead of taking the fetched document, so after a failed fetch the last
    // saved one is installed. When this gives null, GeneralConfig::GameConfig keeps what it had.
    if (std::shared_ptr<Config> cached = GetCachedGameData()) {
      GeneralConfig::GameConfig = std::move(cached);
    } else {
      LogError("Game data is null after initialization");
    }
    co_await InitializeProductInventoryAsync(client, session, verbose);
  } catch (const std::exception& e) {
    LogError(std::string("Game data initialization failed: ") + e.what());
  }
}

// Ends with the document on disk, not in GeneralConfig. Each early return comes before the save,
// so a failed, empty or unreadable answer leaves the earlier file and version as they were.
ServerTask<void> NakamaGameDataHandler::FetchAndCacheGameDataAsync(Client client, Session session, bool debugLogging) {
  try {
    Log("Fetching game data from server...", debugLogging);
    const std::shared_ptr<NakamaRPCUtility::GetGameDataResponse> answer =
        co_await NakamaRPCUtility::GetGameDataAsync(client, session, debugLogging);
    if (Failed(answer)) {
      LogError("Failed to fetch game data: " + FailureText(answer));
      co_return;
    }
    if (!answer->data || answer->data->is_null()) {
      LogError("Game data response is empty");
      co_return;
    }
    // The full document is printed only under the stored config's flag; the debugLogging argument
    // alone does not bring it out.
    if (_config && _config->debugLogging) Log("###### " + answer->data->dump(), true);
    std::shared_ptr<Config> document;
    try {
      // The record starts with Config's defaults and the text is laid over them: an answer without
      // ChatBot leaves ChatBotConfig{} in place. A mapped number or flag of the wrong type throws,
      // which drops the whole document.
      document = JsonRecord::Read<Config>(answer->data->dump());
    } catch (const JsonRecordError& e) {
      LogError(std::string("Failed to deserialize game data JSON: ") + e.what());
      co_return;
    }
    if (!document) {
      LogError("Failed to deserialize game data to Config object");
      co_return;
    }
    const std::string version = co_await GetServerVersionString(client, session, debugLogging);
    SaveGameDataToCache(*document, version);
    Log("Game data fetched and cached successfully (version: " + version + ")", debugLogging);
  } catch (const std::exception& e) {
    LogError(std::string("Error fetching game data: ") + e.what());
  }
}

// By the time this is called the document is already in hand and needs only a stamp, so an
// exception, a missing answer or an empty version falls through to the tick count instead of
// failing the fetch.
ServerTask<std::string> NakamaGameDataHandler::GetServerVersionString(Client client, Session session, bool debugLogging) {
  try {
    const std::shared_ptr<NakamaRPCUtility::GetGameDataVersionResponse> answer =
        co_await NakamaRPCUtility::GetGameDataVersionAsync(client, session, debugLogging);
    // Only the presence of a version counts, not the answer's error.
    if (answer && answer->data && !answer->data->version.empty()) co_return answer->data->version;
  } catch (const std::exception&) {
  }
  co_return TickVersion();
}

void NakamaGameDataHandler::SaveGameDataToCache(const Config& gameData, const std::string& version) {
  try {
    // NrbfEncode is an argument and so runs before WriteCache is entered: an encoding error leaves
    // both the stored version and the file untouched.
    WriteCache(GAME_DATA_VERSION_KEY, version, GAME_DATA_ENCRYPTED_FILE, *store::NrbfEncode(gameData),
               GAME_DATA_ENCRYPTION_KEY());
    Log("Game data cached to " + CachePath(GAME_DATA_ENCRYPTED_FILE) + " (version: " + version + ")");
  } catch (const std::exception& e) {
    LogError(std::string("Failed to save game data to cache: ") + e.what());
  }
}

// Gives null for a missing file, a file of another type and a failed read alike, so callers need
// one test; the log lines tell the cases apart.
std::shared_ptr<Config> NakamaGameDataHandler::GetCachedGameData() {
  const std::string path = CachePath(GAME_DATA_ENCRYPTED_FILE);
  try {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
      Log("No cached game data file found");
      return nullptr;
    }
    const store::NrbfObjectPtr root =
        FileIOHelper::ReadEncrypted(path, DesEncryption(GAME_DATA_ENCRYPTION_KEY()), GameDataReader());
    if (!root || !store::NrbfIs<Config>(*root)) {
      LogError("Cached game data is not a valid Config object");
      return nullptr;
    }
    auto config = std::make_shared<Config>(store::NrbfDecode<Config>(*root));
    Log("Loaded cached game data (version: " + GetCachedVersion() + ")");
    return config;
  } catch (const std::exception& e) {
    LogError(std::string("Failed to load cached game data: ") + e.what());
    return nullptr;
  }
}

std::string NakamaGameDataHandler::GetCachedVersion() {
  return engine::PlayerPrefs::GetString(GAME_DATA_VERSION_KEY, "");
}

ServerTask<void> NakamaGameDataHandler::InitializeProductInventoryAsync(Client client, Session session, bool debugLogging) {
  try {
    Log("Fetching fresh product inventory from server (cache disabled)...", debugLogging);
    co_await FetchProductInventoryDirectAsync(client, session, debugLogging);
    if (GeneralConfig::ProductInventory) {
      Log("Product inventory initialization complete", debugLogging);
    } else {
      LogError("Product inventory is null after initialization");
    }
  } catch (const std::exception& e) {
    LogError(std::string("Product inventory initialization failed: ") + e.what());
  }
}

namespace {

// The product list of an answer, or null after its error line.
std::shared_ptr<ProductInventory> ReadProductInventory(
    const std::shared_ptr<NakamaRPCUtility::GetProductInventoryResponse>& answer, bool debugLogging) {
  // The checks run from the outside in: the call itself, then its data, then the data's fit to the
  // record. Each miss gives null, so both fetch methods test one pointer.
  if (Failed(answer)) {
    NakamaGameDataHandler::LogError("Failed to fetch product inventory: " + FailureText(answer));
    return nullptr;
  }
  if (!answer->data || answer->data->is_null()) {
    NakamaGameDataHandler::LogError("Product inventory response is empty");
    return nullptr;
  }
  const std::string text = answer->data->dump();
  NakamaGameDataHandler::Log("Product inventory JSON: " + text, debugLogging);
  std::shared_ptr<ProductInventory> inventory;
  try {
    inventory = JsonRecord::Read<ProductInventory>(text);
  } catch (const JsonRecordError& e) {
    NakamaGameDataHandler::LogError(std::string("Failed to deserialize product inventory JSON: ") + e.what());
    return nullptr;
  }
  if (!inventory) NakamaGameDataHandler::LogError("Failed to deserialize product inventory to ProductInventory object");
  return inventory;
}

}  // namespace

ServerTask<void> NakamaGameDataHandler::FetchProductInventoryDirectAsync(Client client, Session session, bool debugLogging) {
  try {
    Log("Fetching product inventory from server (no cache)...", debugLogging);
    const auto answer = co_await NakamaRPCUtility::GetProductInventoryAsync(client, session, debugLogging);
    // Replaces the installed list only with a fully read one; after a failure the list installed
    // before stays. Nothing goes to disk or PlayerPrefs.
    if (std::shared_ptr<ProductInventory> inventory = ReadProductInventory(answer, debugLogging)) {
      GeneralConfig::ProductInventory = std::move(inventory);
      Log("Product inventory fetched successfully (cache disabled)", debugLogging);
    }
  } catch (const std::exception& e) {
    LogError(std::string("Error fetching product inventory: ") + e.what());
  }
}

// Skips the version comparison. The new game data reaches only the cache here, while the product
// list is installed at once. Each step handles its own exceptions, so the second still runs after
// a failed first.
ServerTask<void> NakamaGameDataHandler::ForceRefreshAsync(Client client, Session session) {
  const bool verbose = _config && _config->debugLogging;
  Log("Force refreshing game data...", verbose);
  co_await FetchAndCacheGameDataAsync(client, session, verbose);
  co_await FetchProductInventoryDirectAsync(client, session, verbose);
}

ServerTask<void> NakamaGameDataHandler::CheckAndSyncGameDataAsync(Client client, Session session, bool debugLogging) {
  try {
    Log("Checking server game data version...", debugLogging);
    const auto answer = co_await NakamaRPCUtility::GetGameDataVersionAsync(client, session, debugLogging);
    if (Failed(answer)) {
      LogError("Failed to get game data version: " + FailureText(answer));
      co_return;
    }
    const std::string server = answer->data ? answer->data->version : std::string();
    const std::string cached = GetCachedVersion();
    // Any difference leads to a fetch, whichever side is newer: cached "7" against server "6"
    // fetches as well. The versions are compared as text, so "1.0" and "1" differ.
    if (server == cached) {
      Log("Game data is up to date (version: " + server + ")", debugLogging);
      co_return;
    }
    Log("Game data version mismatch. Cached: " + cached + ", Server: " + server + ". Fetching new data...",
        debugLogging);
    co_await FetchAndCacheGameDataAsync(client, session, debugLogging);
  } catch (const std::exception& e) {
    LogError(std::string("Error checking game data version: ") + e.what());
  }
}

// Works as CheckAndSyncGameDataAsync does, with a stamp of its own. Only
// SaveProductInventoryToCache writes that stamp here, so a list installed by
// FetchProductInventoryDirectAsync does not make this check find a match.
ServerTask<void> NakamaGameDataHandler::CheckAndSyncProductInventoryAsync(Client client, Session session,
                                                                    bool debugLogging) {
  try {
    Log("Checking server product inventory version...", debugLogging);
    const auto answer = co_await NakamaRPCUtility::GetProductInventoryVersionAsync(client, session, debugLogging);
    if (Failed(answer)) {
      LogError("Failed to get product inventory version: " + FailureText(answer));
      co_return;
    }
    const std::string server = answer->data ? answer->data->version : std::string();
    const std::string cached = GetCachedProductInventoryVersion();
    if (server == cached) {
      Log("Product inventory is up to date (version: " + server + ")", debugLogging);
      co_return;
    }
    Log("Product inventory version mismatch. Cached: " + cached + ", Server: " + server +
            ". Fetching new inventory...",
        debugLogging);
    co_await FetchAndCacheProductInventoryAsync(client, session, debugLogging);
  } catch (const std::exception& e) {
    LogError(std::string("Error checking product inventory version: ") + e.what());
  }
}

ServerTask<void> NakamaGameDataHandler::FetchAndCacheProductInventoryAsync(Client client, Session session,
                                                                     bool debugLogging) {
  try {
    Log("Fetching product inventory from server...", debugLogging);
    const auto answer = co_await NakamaRPCUtility::GetProductInventoryAsync(client, session, debugLogging);
    std::shared_ptr<ProductInventory> inventory = ReadProductInventory(answer, debugLogging);
    if (!inventory) co_return;
    const std::string version = co_await GetServerProductInventoryVersionString(client, session, debugLogging);
    // Saves without installing: GeneralConfig::ProductInventory stays as it was.
    SaveProductInventoryToCache(*inventory, version);
    Log("Product inventory fetched and cached successfully (version: " + version + ")", debugLogging);
  } catch (const std::exception& e) {
    LogError(std::string("Error fetching product inventory: ") + e.what());
  }
}

ServerTask<std::string> NakamaGameDataHandler::GetServerProductInventoryVersionString(Client client, Session session,
                                                                                bool debugLogging) {
  try {
    const auto answer = co_await NakamaRPCUtility::GetProductInventoryVersionAsync(client, session, debugLogging);
    if (answer && answer->data && !answer->data->version.empty()) co_return answer->data->version;
  } catch (const std::exception&) {
  }
  co_return TickVersion();
}

void NakamaGameDataHandler::SaveProductInventoryToCache(const ProductInventory& productInventory,
                                                        const std::string& version) {
  try {
    WriteCache(PRODUCT_INVENTORY_VERSION_KEY, version, PRODUCT_INVENTORY_ENCRYPTED_FILE,
               *store::NrbfEncode(productInventory), PRODUCT_INVENTORY_ENCRYPTION_KEY());
    Log("Product inventory cached to " + CachePath(PRODUCT_INVENTORY_ENCRYPTED_FILE) + " (version: " + version + ")");
  } catch (const std::exception& e) {
    LogError(std::string("Failed to save product inventory to cache: ") + e.what());
  }
}

// Callers have to accept null in every case, even right after SaveProductInventoryToCache wrote a
// file.
std::shared_ptr<ProductInventory> NakamaGameDataHandler::GetCachedProductInventory() {
  Log("GetCachedProductInventory called but caching is disabled for product inventory");
  return nullptr;
}

// Empty when no stamp was stored or ClearCache removed it, so the next check takes any non-empty
// server version as a difference.
std::string NakamaGameDataHandler::GetCachedProductInventoryVersion() {
  return engine::PlayerPrefs::GetString(PRODUCT_INVENTORY_VERSION_KEY, "");
}

// Clears what is stored, not what is loaded: the objects in GeneralConfig are left in place.
void NakamaGameDataHandler::ClearCache() {
  try {
    engine::PlayerPrefs::DeleteKey(GAME_DATA_VERSION_KEY);
    engine::PlayerPrefs::DeleteKey(PRODUCT_INVENTORY_VERSION_KEY);
    engine::PlayerPrefs::Save();
    const std::string gameData = CachePath(GAME_DATA_ENCRYPTED_FILE);
    // remove returns false for a file that isn't there, so a missing one only skips the log line.
    // A real failure throws and leaves the steps after it undone.
    if (std::filesystem::remove(gameData)) Log("Deleted cached game data file: " + gameData);
    const std::string products = CachePath(PRODUCT_INVENTORY_ENCRYPTED_FILE);
    if (std::filesystem::remove(products)) Log("Deleted old cached product inventory file: " + products);
    Log("Game data cache cleared (product inventory is always fetched fresh)");
  } catch (const std::exception& e) {
    LogError(std::string("Failed to clear game data cache: ") + e.what());
  }
}

}  // namespace game
