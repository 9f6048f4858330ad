// The save sync: debounced pushes, the push queue, the sign-in comparison, pulls, pending
// purchases and the two storage objects.
#include "online/core/StorageSyncManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <set>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/app/MainThreadDispatcher.h"
#include "analytics/FireBaseMessaging.h"
#include "core/record/UnlimitedLifeUtility.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/system/PlayerPrefs.h"
#include "engine/loop/Waits.h"
#include "nakama/ApiTypes.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/ConnectionStateHandler.h"
#include "online/core/DeviceInfoDTO.h"
#include "online/core/JsonRecord.h"
#include "online/core/NakamaManager.h"
#include "online/core/SaveMerge.h"

namespace game {
namespace {

constexpr const char* kInfoPrefix = "######[DataSyncManager] ";
constexpr const char* kWarningPrefix = "[StorageSyncManager] ";
constexpr const char* kDeviceCollection = "client_info";
constexpr const char* kDeviceKey = "device_info";
constexpr const char* kProfileCollection = "inventory";
constexpr const char* kProfileKey = "profile_collection";
constexpr std::string_view kPendingPrefix = "pending_purchases:";

using U = NakamaRPCUtility;

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

std::string ErrorText(const std::optional<RPCError>& error) {
  return "[" + std::to_string(error ? error->code : 0) + "] " + (error ? error->message : std::string());
}

using StorageRead = nakama::Result<std::vector<nakama::StorageObject>>;
using StorageWrite = nakama::Result<std::vector<nakama::StorageObjectAck>>;

ServerTask<StorageRead> ReadObject(std::shared_ptr<nakama::Client> client, std::shared_ptr<nakama::Session> session,
                                   const char* collection, const char* key) {
  if (!client || !session) throw std::runtime_error("no client or session");
  const std::vector<nakama::StorageObjectId> ids{{collection, key, session->UserId()}};
  OnMainThread<StorageRead> read([client, session, ids](OnMainThread<StorageRead>::Done done) {
    client->ReadStorageObjects(*session, ids, [done = std::move(done)](const StorageRead& r) { done(r); });
  });
  co_return co_await read;
}

ServerTask<StorageWrite> WriteObject(std::shared_ptr<nakama::Client> client, std::shared_ptr<nakama::Session> session,
                                     nakama::WriteStorageObject object) {
  if (!client || !session) throw std::runtime_error("no client or session");
  const std::vector<nakama::WriteStorageObject> objects{std::move(object)};
  OnMainThread<StorageWrite> write([client, session, objects](OnMainThread<StorageWrite>::Done done) {
    client->WriteStorageObjects(*session, objects, [done = std::move(done)](const StorageWrite& r) { done(r); });
  });
  co_return co_await write;
}

// Asks the live messaging component for the token, then gives it up to 5 s (polled every
// 0.1 s) to arrive. False when there is no component or it is not ready: nothing was asked.
ServerTask<bool> RequestPushToken() {
  FireBaseMessaging* messaging = FireBaseMessaging::Instance();
  if (messaging == nullptr || !messaging->IsFirebaseReady()) co_return false;
  OnMainThread<bool> requested([messaging](OnMainThread<bool>::Done done) {
    messaging->RequestTokenAsync([done] { done(true); });
  });
  co_await requested;
  for (int polls = 0; polls < 50 && DeviceInfoDTO::GetFCMToken().empty(); ++polls) {
    Delay poll(0.1f);
    co_await poll;
  }
  co_return true;
}

}  // namespace

// --- creation and wiring ------------------------------------------------------------------------

StorageSyncManager* StorageSyncManager::Instance() {
  if (!_instance) {
    engine::GameObject& carrier = engine::GameObject::Create("[StorageSyncManager]");
    carrier.AddComponent<StorageSyncManager>();
  }
  return _instance.get();
}

void StorageSyncManager::Awake() {
  if (_instance && _instance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  _instance = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
  _records = &UserDataManager::Instance();
  _recordsSerial = _records->serial();
  LoadSyncState();
  const engine::Handle<StorageSyncManager> self(this);
  _cachedToken = _records->UserDataCached.Add([self] {
    if (self) self->OnUserDataCache();
  });
  _pushToken = FireBaseMessaging::OnTokenUpdated.Add([self](const std::string& token) {
    if (self) self->OnFCMTokenUpdated(token);
  });
}

void StorageSyncManager::OnDestroy() {
  if (_instance.get() != this) return;
  if (_debounceCoroutine.isRunning()) StopCoroutine(_debounceCoroutine);
  _debounceCoroutine = {};
  if (NakamaManager* manager = Manager()) {
    manager->OnAuthenticationSuccess.Remove(_signInToken);
    manager->OnConnectionRestored.Remove(_socketToken);
    manager->OnConnectionLost.Remove(_lostToken);
  }
  if (ConnectionStateHandler* monitor = _connectionHandler.get()) monitor->OnConnectionRestored.Remove(_restoredToken);
  FireBaseMessaging::OnTokenUpdated.Remove(_pushToken);
  // The records manager may have been replaced (a fresh engine in tests): only the one
  // subscribed to is told.
  UserDataManager* records = UserDataManager::Existing();
  if (records != nullptr && records == _records && records->serial() == _recordsSerial) {
    records->UserDataCached.Remove(_cachedToken);
  }
  _instance.reset();
}

void StorageSyncManager::Initialize(NakamaManager* nakamaManager, const NakamaConfig& config,
                                    ConnectionStateHandler* connectionHandler) {
  _nakamaManager = nakamaManager;
  _config = config;
  _connectionHandler = connectionHandler;
  _isInitialized = true;
  const engine::Handle<StorageSyncManager> self(this);
  if (nakamaManager) {
    _signInToken = nakamaManager->OnAuthenticationSuccess.Add([self] {
      if (self) self->OnAuthenticationSuccess();
    });
    // A socket back after an outage: what was saved meanwhile is pushed now. (At a sign-in the
    // sign-in's own event does it.)
    _socketToken = nakamaManager->OnConnectionRestored.Add([self] {
      if (self && self->Manager() && !self->Manager()->IsAuthenticating()) self->OnConnectionRestored();
    });
    // While away, another device may have written: its copy is read again before a push.
    _lostToken = nakamaManager->OnConnectionLost.Add([self] {
      if (self) self->_serverCopyKnown = false;
    });
  }
  if (connectionHandler) {
    _restoredToken = connectionHandler->OnConnectionRestored.Add([self] {
      if (self) self->OnConnectionRestored();
    });
  }
  StartCoroutine(CheckAuthenticationAndSync());
}

engine::Routine StorageSyncManager::CheckAuthenticationAndSync() {
  co_await engine::WaitForSeconds{0.5f};
  if (Online()) SyncOnStartup();
}

bool StorageSyncManager::Online() const {
  const NakamaManager* manager = Manager();
  // Without a client (no sign-in ever made) there is nothing to call, whatever the flag says.
  return manager != nullptr && manager->IsOnline() && manager->client != nullptr;
}

// --- what this device has not had acknowledged -------------------------------------------------

void StorageSyncManager::LoadSyncState() {
  _acknowledged.reset();
  _unconfirmed.clear();
  const std::string base = engine::PlayerPrefs::GetString(AcknowledgedCopyKey, "");
  if (!base.empty()) {
    try {
      UserDTO copy = UserDTO::FromJson(base);
      if (copy.IsWhole()) _acknowledged = std::move(copy);
    } catch (const std::exception& e) {
      LogError(std::string("The stored acknowledged copy does not read (") + e.what() + ") - it is forgotten");
    }
  }
  const nlohmann::json unconfirmed =
      nlohmann::json::parse(engine::PlayerPrefs::GetString(UnconfirmedCopiesKey, "[]"), nullptr, false);
  if (unconfirmed.is_array()) {
    for (const nlohmann::json& entry : unconfirmed) {
      if (!entry.is_object() || !entry.contains("copy") || !entry["copy"].is_string()) continue;
      try {
        UserDTO copy = UserDTO::FromJson(entry["copy"].get<std::string>());
        if (copy.IsWhole()) _unconfirmed.push_back({std::move(copy), entry.value("sentAt", int64_t{0})});
      } catch (const std::exception&) {
        // A copy that does not read can never be matched: it is dropped.
      }
    }
  }
  // The changes not yet pushed when the game last ended travel with the next push.
  const std::string names = engine::PlayerPrefs::GetString(UnpushedFieldsKey, "");
  std::size_t start = 0;
  while (start < names.size()) {
    std::size_t comma = names.find(',', start);
    if (comma == std::string::npos) comma = names.size();
    if (comma > start) _records->TrackChange(std::string_view(names).substr(start, comma - start));
    start = comma + 1;
  }
}

void StorageSyncManager::StoreUnpushedNames() {
  std::set<std::string> names = UserDataManager::Instance().GetChanges();
  names.insert(_takenNames.begin(), _takenNames.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  if (engine::PlayerPrefs::GetString(UnpushedFieldsKey, "") == text) return;
  engine::PlayerPrefs::SetString(UnpushedFieldsKey, text);
  engine::PlayerPrefs::Save();
}

void StorageSyncManager::Acknowledge(const UserDTO& copy, int64_t serverTime) {
  _acknowledged = copy;
  _serverCopyKnown = true;
  engine::PlayerPrefs::SetString(AcknowledgedCopyKey, copy.ToJson());
  // Stored and flushed with the copy: a lost time would make the next sign-in think the
  // server's copy changed.
  SaveNewCacheDateTime(std::to_string(serverTime));
}

namespace {

int64_t RealUnixMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void StorageSyncManager::StoreUnconfirmed() {
  nlohmann::json entries = nlohmann::json::array();
  for (const Unconfirmed& u : _unconfirmed) entries.push_back({{"copy", u.copy.ToJson()}, {"sentAt", u.sentAt}});
  engine::PlayerPrefs::SetString(UnconfirmedCopiesKey, entries.dump());
  engine::PlayerPrefs::Save();
}

void StorageSyncManager::RememberUnconfirmed(const UserDTO& copy) {
  _unconfirmed.push_back({copy, RealUnixMs()});
  if (_unconfirmed.size() > kMaxUnconfirmed) _unconfirmed.erase(_unconfirmed.begin());
  StoreUnconfirmed();
}

bool StorageSyncManager::MayStillLand() {
  const int64_t now = RealUnixMs();
  const std::size_t before = _unconfirmed.size();
  std::erase_if(_unconfirmed, [now](const Unconfirmed& u) { return now - u.sentAt > kUnconfirmedLandsWithinMs; });
  if (_unconfirmed.size() != before) StoreUnconfirmed();
  return !_unconfirmed.empty();
}

bool StorageSyncManager::Recognise(const UserDTO& server, int64_t serverTime) {
  for (const Unconfirmed& u : _unconfirmed) {
    if (!SaveMerge::DifferingFields(u.copy, server).empty()) continue;
    // Kept: the same copy may land once more (a later push sent the same), over newer ones.
    const bool known = _acknowledged && serverTime == GetCacheDateTime() &&
                       SaveMerge::DifferingFields(*_acknowledged, server).empty();
    if (!known) {
      Notice("A push that got no answer reached the server (its copy of " + std::to_string(serverTime) +
             " holds it)");
      Acknowledge(server, serverTime);
    }
    return true;
  }
  return false;
}

void StorageSyncManager::ForgetOtherAccount() {
  NakamaManager* manager = Manager();
  if (!manager || !manager->session) return;
  const std::string user = manager->session->UserId();
  const std::string stored = engine::PlayerPrefs::GetString(SyncUserKey, "");
  if (stored == user) return;
  if (!stored.empty()) {
    // What this device shared with another account says nothing of this one's copy.
    Notice("Signed in to another account - its server copy is compared afresh");
    _acknowledged.reset();
    _unconfirmed.clear();
    engine::PlayerPrefs::DeleteKey(AcknowledgedCopyKey);
    engine::PlayerPrefs::DeleteKey(UnconfirmedCopiesKey);
    engine::PlayerPrefs::DeleteKey(CacheDateTimeKey);
  }
  engine::PlayerPrefs::SetString(SyncUserKey, user);
  engine::PlayerPrefs::Save();
}

bool StorageSyncManager::HasUnpushedChanges(const UserData& record) const {
  if (!_acknowledged) return !UserDataManager::Instance().GetChanges().empty() || !_takenNames.empty();
  return !SaveMerge::DifferingFields(UserDTO::FromUserData(record), *_acknowledged).empty();
}

// --- sign-in sync -------------------------------------------------------------------------------

ServerTask<void> StorageSyncManager::SyncOnStartup() { co_await SignInSync("SyncOnStartup"); }

ServerTask<void> StorageSyncManager::OnAuthenticationSuccess() {
  _serverCopyKnown = false;
  co_await SignInSync("OnAuthenticationSuccess");
}

ServerTask<void> StorageSyncManager::OnConnectionRestored() {
  if (!Online()) co_return;
  co_await SignInSync("OnConnectionRestored");
}

ServerTask<void> StorageSyncManager::SignInSync(std::string where) {
  const std::weak_ptr<int> life = life_;
  try {
    co_await UpdateDeviceInfoAsync();
    if (life.expired()) co_return;
    co_await GetUserDataFromCloudStorage();
  } catch (const std::exception& e) {
    if (!life.expired()) LogError("Exception in " + where + ": " + e.what());
  }
}

ServerTask<void> StorageSyncManager::GetUserDataFromCloudStorage() {
  const std::weak_ptr<int> life = life_;
  if (!_isInitialized || !Online()) co_return;
  // One comparison at a time: one asked for meanwhile runs once more after it.
  if (_comparing) {
    _compareAgain = true;
    co_return;
  }
  _comparing = true;
  do {
    _compareAgain = false;
    co_await CompareWithServer();
    if (life.expired()) co_return;
  } while (_compareAgain && _isInitialized && Online());
  _comparing = false;
}

ServerTask<void> StorageSyncManager::CompareWithServer() {
  const std::weak_ptr<int> life = life_;
  try {
    for (int waits = 0; _isSyncing && waits < 50; ++waits) {
      Delay pause(0.1f);
      co_await pause;
      if (life.expired()) co_return;
    }
    if (_isSyncing) LogWarning("Sync still in progress after wait - proceeding with caution");
    if (!Online()) co_return;
    ForgetOtherAccount();
    const bool debug = _config->debugLogging;
    const std::shared_ptr<U::CheckUserDataStatusResponse> status =
        co_await U::CheckUserDataStatusAsync(Manager()->client, Manager()->session, debug);
    if (life.expired()) co_return;
    if (status && debug) {
      Log("Status check response - success: " + std::string(status->success ? "True" : "False") +
          ", hasData: " + (status->hasData ? "True" : "False") +
          ", lastUpdateTime: " + std::to_string(status->lastUpdateTime));
    }
    if (!status) {
      LogError("############## Check status RPC returned null");
      co_return;
    }
    if (status->HasError()) {
      LogError("Data status error: " + ErrorText(status->error));
      if (status->error->code == 4) {
        Log("Attempting to fix incomplete data by pushing current state");
        co_await QueueSyncAsync("Fixing incomplete data", true);
      }
      co_return;
    }
    if (!status->hasData) {
      _serverCopyKnown = true;
      Log("New user detected - pushing initial full data");
      co_await QueueSyncAsync("Initial data push for new user", true);
      co_return;
    }
    if (!Online()) co_return;
    const std::shared_ptr<U::FetchUserDataResponse> fetched =
        co_await U::FetchUserDataAsync(Manager()->client, Manager()->session, debug);
    if (life.expired()) co_return;
    if (!fetched) {
      LogError("Fetch data RPC returned null");
      co_return;
    }
    if (fetched->HasError()) {
      LogError("Fetch data error: " + ErrorText(fetched->error));
      co_return;
    }
    if (!fetched->success || !fetched->data) {
      LogError("Failed to fetch user data or data is null");
      co_return;
    }
    const int64_t server = fetched->lastUpdateTime;
    const int64_t cached = GetCacheDateTime();
    Log("Sync - Server: " + std::to_string(server) + ", Client: " + (cached == -1 ? "None" : std::to_string(cached)));
    const UserDTO& copy = *fetched->data;
    _serverCopyKnown = true;
    if (!copy.IsWhole()) {
      LogError("Server copy is incomplete (missing: " + Joined(copy.MissingMembers()) + ") - not applied");
      co_return;
    }
    if (const std::optional<std::string> problem = SaveMerge::OutOfRange(copy)) {
      // The server's copy cannot be trusted; the device's record replaces it.
      LogError("Server copy refused: " + *problem + " - the local record is kept and pushed whole");
      co_await QueueSyncAsync("Server copy out of range", true);
      co_return;
    }
    UserData& record = UserDataManager::Instance().userData();
    Recognise(copy, server);
    if (SaveMerge::DifferingFields(UserDTO::FromUserData(record), copy).empty()) {
      // The records agree, whatever the times say (a push whose answer was lost landed).
      if (!_acknowledged || server != cached) Acknowledge(copy, server);
      Log("Data is in sync");
      co_return;
    }
    if (_acknowledged && SaveMerge::DifferingFields(copy, *_acknowledged).empty()) {
      // The server still holds the copy this device last shared: only local changes differ.
      if (server != cached) Acknowledge(copy, server);
      Log("Client data is newer - pushing to server");
      co_await QueueSyncAsync("Client data is newer", false);
      co_return;
    }
    if (cached != -1 && server < cached) {
      // The server's copy is older than the one this device last had (restored): the device's
      // record is the newer one, and goes whole.
      Log("Client data is newer - pushing to server");
      co_await QueueSyncAsync("Client data is newer", true);
      co_return;
    }
    co_await AdoptServerCopy(copy, server);
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("Exception during sync: ") + e.what());
  }
}

// --- applying the server copy -------------------------------------------------------------------

ServerTask<bool> StorageSyncManager::ApplyServerUserDataWithLifeMigration(UserDTO dto, int64_t serverTimestamp) {
  co_return co_await AdoptServerCopy(std::move(dto), serverTimestamp);
}

ServerTask<bool> StorageSyncManager::AdoptServerCopy(UserDTO dto, int64_t serverTimestamp) {
  if (!dto.IsWhole()) {
    // Reading a partial copy would zero every field it lacks.
    LogError("Server copy is incomplete (missing: " + Joined(dto.MissingMembers()) + ") - not applied");
    co_return false;
  }
  if (const std::optional<std::string> problem = SaveMerge::OutOfRange(dto)) {
    LogError("Server copy refused: " + *problem + " - the local record is kept");
    co_return false;
  }
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  const UserDTO local = UserDTO::FromUserData(record);
  std::vector<std::string> toPush;
  if (SaveMerge::DifferingFields(local, dto).empty()) {
    Log("Server copy equals the local record");
  } else if (!HasUnpushedChanges(record)) {
    dto.ToUserData(record);
    Notice("Applied the server copy of " + std::to_string(serverTimestamp) + " (no local changes were waiting): " +
           Joined(SaveMerge::DifferingFields(local, dto)));
  } else {
    const SaveMerge::Result merged = SaveMerge::Merge(local, dto, _acknowledged);
    merged.merged.ToUserData(record);
    toPush = SaveMerge::DifferingFields(merged.merged, dto);
    Notice("Merged the server copy of " + std::to_string(serverTimestamp) +
           " with local changes never acknowledged (" + merged.summary + ")");
  }
  const bool changed = UnlimitedLifeUtility::EnforceExpiry(&record);
  records.Save(false);
  // The record is on disk before the time that says the device holds this copy.
  records.WaitForSaves();
  Acknowledge(dto, serverTimestamp);
  for (const std::string& name : toPush) records.TrackChange(name);
  if (changed) {
    records.TrackChange("unlimitedLife");
    records.TrackChange("unlimitedLifeTM");
    records.TrackChange("unlimitedLifeStartTM");
  }
  StoreUnpushedNames();
  if (changed) {
    co_await QueueSyncAsync("Unlimited life migration fix", false);
  } else if (!toPush.empty()) {
    co_await QueueSyncAsync("Merged local changes", false);
  }
  Log("Applied server data. Timestamp: " + std::to_string(serverTimestamp));
  co_return true;
}

// --- debounced push -----------------------------------------------------------------------------

void StorageSyncManager::OnUserDataCache() {
  // Kept on the device at once, online or not: a change survives a quit before its push.
  StoreUnpushedNames();
  if (!_isInitialized || !Online()) return;
  if (_debounceCoroutine.isRunning()) StopCoroutine(_debounceCoroutine);
  _debounceCoroutine = StartCoroutine(DebouncedSyncCoroutine("Auto-sync on data change"));
}

engine::Routine StorageSyncManager::DebouncedSyncCoroutine(std::string reason) {
  co_await engine::WaitForSeconds{SYNC_DEBOUNCE_DELAY};
  if (!_isInitialized || !Online()) co_return;
  _debounceCoroutine = {};
  QueueSyncAsync(reason, false);
}

// --- push queue ---------------------------------------------------------------------------------

ServerTask<void> StorageSyncManager::QueueSyncAsync(std::string reason, bool forceSync) {
  const std::weak_ptr<int> life = life_;
  if (_isSyncing) {
    Log("Sync already in progress, queuing request: " + reason);
    _pendingSyncReason = reason;
    co_return;
  }
  _isSyncing = true;
  try {
    if (_owesFullPull) {
      Log("A full pull is owed - pulling the server copy before pushing");
      co_await ForceFullPullFromServerAsync();
      if (life.expired()) co_return;
    }
    if (_owesFullPull) {
      LogWarning("Push held back - the server copy could not be pulled first: " + reason);
    } else {
      co_await UpdateUserDataToServerAsync(reason, forceSync, false);
    }
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("Exception during push: ") + e.what());
  }
  if (life.expired()) co_return;
  _isSyncing = false;
  if (!_pendingSyncReason.empty()) {
    const std::string next = std::exchange(_pendingSyncReason, std::string());
    Log("Processing queued sync request: " + next);
    co_await QueueSyncAsync(next, false);
  }
}

bool StorageSyncManager::WaitForPushes(double realSeconds) {
  // The frame loop is over (a quit): the answers are run here, as the frames would.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while ((_isSyncing || !_pendingSyncReason.empty()) && std::chrono::steady_clock::now() < until) {
    MainThreadDispatcher::RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  MainThreadDispatcher::RunPending();
  return !_isSyncing && _pendingSyncReason.empty();
}

std::vector<std::string> StorageSyncManager::FieldsChangedSinceAcknowledged(const UserData& record) const {
  if (!_acknowledged) return {};
  return SaveMerge::DifferingFields(UserDTO::FromUserData(record), *_acknowledged);
}

// --- the push -----------------------------------------------------------------------------------

ServerTask<bool> StorageSyncManager::ConfirmServerCopy() {
  // Before anything is sent on top of the server's copy, the device must know which copy that is:
  // nothing compared since the connection came back, or a push that got no answer may have landed.
  const std::weak_ptr<int> life = life_;
  NakamaManager* manager = Manager();
  if (!manager) co_return false;
  const U::Client client = manager->client;
  const U::Session session = manager->session;
  const bool debug = _config ? _config->debugLogging : false;
  const std::shared_ptr<U::FetchUserDataResponse> fetched = co_await U::FetchUserDataAsync(client, session, debug);
  if (life.expired()) co_return false;
  if (fetched && fetched->HasError() && fetched->error->code == 4) {
    // No copy on the server: a whole push lands on nothing.
    _acknowledged.reset();
    _serverCopyKnown = true;
    co_return true;
  }
  if (!fetched || fetched->HasError() || !fetched->success || !fetched->data || !fetched->data->IsWhole()) {
    co_return false;
  }
  const UserDTO& copy = *fetched->data;
  const int64_t time = fetched->lastUpdateTime;
  if (SaveMerge::OutOfRange(copy)) {
    // Refused (logged by the comparison): the push goes whole over it.
    _serverCopyKnown = true;
    co_return true;
  }
  _serverCopyKnown = true;
  if (Recognise(copy, time)) co_return true;
  if (_acknowledged && SaveMerge::DifferingFields(copy, *_acknowledged).empty()) {
    if (time != GetCacheDateTime()) Acknowledge(copy, time);
    co_return true;
  }
  if (SaveMerge::DifferingFields(copy, UserDTO::FromUserData(UserDataManager::Instance().userData())).empty()) {
    Acknowledge(copy, time);
    co_return true;
  }
  // Someone else wrote it meanwhile: taken in before this push goes.
  co_await AdoptServerCopy(copy, time);
  co_return !life.expired();
}

ServerTask<bool> StorageSyncManager::UpdateUserDataToServerAsync(std::string reason, bool forceFullSync,
                                                                 bool isRetryAfterServerNewer) {
  const std::weak_ptr<int> life = life_;
  std::vector<std::string> taken;
  // Read again after each wait: the records manager is not held across them.
  const auto putBack = [this, &taken] {
    for (const std::string& name : taken) UserDataManager::Instance().TrackChange(name);
    taken.clear();
    _takenNames.clear();
    StoreUnpushedNames();
  };
  // Every way out but a success keeps the taken names for the next push.
  bool pushed = false;
  bool retry = false;
  try {
    if (!_serverCopyKnown || MayStillLand()) {
      const bool known = co_await ConfirmServerCopy();
      if (life.expired()) co_return false;
      if (!known) {
        // Sending now could overwrite a copy this device has not seen: the next trigger tries.
        LogWarning("Push postponed - the server's copy could not be read");
        co_return false;
      }
    }
    UserData& record = UserDataManager::Instance().userData();
    if (!forceFullSync) {
      for (const std::string& name : UserDataManager::Instance().GetChangesAndClear()) taken.push_back(name);
      _takenNames = taken;
      if (!taken.empty()) {
        Log("Starting sync with " + std::to_string(taken.size()) + " tracked changes: " + Joined(taken));
      }
    }
    const bool debug = _config ? _config->debugLogging : false;
    NakamaManager* manager = Manager();
    const U::Client client = manager ? manager->client : nullptr;
    const U::Session session = manager ? manager->session : nullptr;

    // Written straight into the record, a field never reaches the change set: it travels because
    // it differs from what the server acknowledged.
    std::vector<std::string> names = taken;
    if (!forceFullSync) {
      for (const std::string& drifted : FieldsChangedSinceAcknowledged(record)) {
        if (std::find(names.begin(), names.end(), drifted) == names.end()) names.push_back(drifted);
      }
    }
    // A delta lands on the copy the server holds: only when that copy is known, and no push that
    // got no answer may still land under it (the server's copy is then always one this device
    // sent, which it recognises).
    const bool deltaPossible = !forceFullSync && !names.empty() && _acknowledged.has_value() && !MayStillLand();
    bool deltaRun = false;
    if (deltaPossible) {
      deltaRun = true;
      Log("Attempting delta update with " + std::to_string(names.size()) + " changed fields");
      const UserDeltaDTO delta = UserDeltaDTO::FromChangedFields(&record, names);
      if (debug) Log("Delta DTO: " + delta.ToJson());
      // The server's copy once the delta lands: the one it holds with the fields sent.
      std::vector<std::string> sentNames;
      for (auto it = delta.changes.begin(); it != delta.changes.end(); ++it) sentNames.push_back(it.key());
      const UserDTO sent = SaveMerge::WithFields(*_acknowledged, UserDTO::FromUserData(record), sentNames);
      // A shared field the delta could not carry goes with the whole record instead.
      const bool whole = !SaveMerge::DifferingFields(sent, UserDTO::FromUserData(record)).empty();
      if (whole) Log("A changed field has no delta form - using full data update");
      if (delta.HasChanges() && !whole) {
        const std::shared_ptr<U::UpdateUserDataDeltaResponse> answer =
            co_await U::UpdateUserDataDeltaAsync(client, session, delta, reason, debug);
        if (life.expired()) co_return false;
        if (!answer) {
          LogWarning("Delta push returned null response, attempting full sync fallback");
          RememberUnconfirmed(sent);
        } else if (answer->HasError()) {
          LogWarning("Delta push failed with error [" + std::to_string(answer->error->code) +
                     "], attempting full sync fallback");
        } else if (answer->success) {
          Acknowledge(sent, answer->updateTime);
          _takenNames.clear();
          StoreUnpushedNames();
          Log("Delta push successful. Fields: " + std::to_string(answer->changedFieldsCount) +
              ", Timestamp: " + std::to_string(answer->updateTime) + ", Reason: " + reason);
          co_return true;
        }
      }
    }
    if (!deltaRun) {
      Log(forceFullSync ? "Force full sync enabled - sending complete UserDTO (new user or special case)"
                        : "No tracked changes - using full data update");
    }
    Log("Using full data update");
    const UserDTO dto = UserDTO::FromUserData(record);
    const std::shared_ptr<U::UpdateUserDataResponse> answer =
        co_await U::UpdateUserDataAsync(client, session, dto, reason, GetCacheDateTime(), debug);
    if (life.expired()) co_return false;
    if (!answer) {
      LogError("Update RPC returned null response");
      // It may still land: the next push or sign-in looks for it on the server.
      RememberUnconfirmed(dto);
    } else if (answer->HasError() && answer->error->code == 10) {
      const std::vector<std::string> ids = ParsePendingTransactionsFromError(answer->error->message);
      LogWarning("Sync blocked - " + std::to_string(ids.size()) + " pending purchases need acknowledgment");
      putBack();
      if (!ids.empty()) {
        co_await AcknowledgePendingPurchasesAsync(ids);
        if (life.expired()) co_return false;
        co_await ForceFullPullFromServerAsync();
        if (life.expired()) co_return false;
      }
    } else if (answer->HasError()) {
      LogError("Update failed: " + ErrorText(answer->error));
    } else if (answer->success && !answer->serverDataNewer) {
      Acknowledge(dto, answer->updateTime);
      _takenNames.clear();
      StoreUnpushedNames();
      pushed = true;
      Log("Pushed to server. Timestamp: " + std::to_string(answer->updateTime) + ", Reason: " + reason);
      if (!answer->pending_purchases.empty()) {
        Log("Push succeeded with " + std::to_string(answer->pending_purchases.size()) +
            " pending purchases - acknowledging then pulling");
        co_await AcknowledgePendingPurchasesAsync(answer->pending_purchases);
        if (life.expired()) co_return true;
        co_await ForceFullPullFromServerAsync();
      }
    } else if (answer->success && !isRetryAfterServerNewer) {
      Log("Server data is newer (coin or inventory) — force pulling. Server coin: " +
          std::to_string(answer->serverCoin));
      putBack();
      co_await ForceFullPullFromServerAsync();
      if (life.expired()) co_return false;
      retry = true;
    } else if (answer->success) {
      LogError("Server data still newer after force pull — aborting push");
    } else {
      LogError("Update failed: " + answer->message);
    }
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("Exception during push: ") + e.what());
    pushed = false;
  }
  if (life.expired()) co_return false;
  if (!pushed) putBack();
  if (retry) co_return co_await UpdateUserDataToServerAsync(reason, forceFullSync, true);
  co_return pushed;
}

// --- pending purchases --------------------------------------------------------------------------

std::vector<std::string> StorageSyncManager::ParsePendingTransactionsFromError(std::string_view message) {
  std::vector<std::string> ids;
  if (message.size() < kPendingPrefix.size()) return ids;
  for (std::size_t i = 0; i < kPendingPrefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(message[i])) != kPendingPrefix[i]) return ids;
  }
  const std::string rest = Trim(message.substr(kPendingPrefix.size()));
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t comma = rest.find(',', start);
    const std::string piece = Trim(std::string_view(rest).substr(start, comma == std::string::npos ? std::string::npos
                                                                                                    : comma - start));
    if (!piece.empty()) ids.push_back(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ids;
}

ServerTask<void> StorageSyncManager::AcknowledgePendingPurchasesAsync(std::vector<std::string> transactionIds) {
  if (transactionIds.empty() || !_isInitialized || !Online()) co_return;
  const std::weak_ptr<int> life = life_;
  try {
    const std::optional<std::vector<std::string>> ids = transactionIds;
    const std::shared_ptr<U::AcknowledgePurchasesResponse> answer = co_await U::AcknowledgePurchasesAsync(
        Manager()->client, Manager()->session, ids, _config->debugLogging);
    if (life.expired() || !answer) co_return;
    if (answer->success) {
      Log("Acknowledged " + std::to_string(answer->acknowledgedCount) + " pending purchases");
    } else if (answer->HasError()) {
      LogError("Acknowledge purchases failed: " + ErrorText(answer->error));
    }
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("AcknowledgePendingPurchasesAsync failed: ") + e.what());
  }
}

// --- forced pull --------------------------------------------------------------------------------

ServerTask<bool> StorageSyncManager::ForceFullPullFromServerAsync() {
  if (!_isInitialized) {
    LogError("ForceFullPull failed - StorageSyncManager not initialized");
    co_return false;
  }
  if (!Online()) {
    LogError("ForceFullPull failed - Currently offline");
    co_return false;
  }
  const std::weak_ptr<int> life = life_;
  // A push that runs (maybe the one that asked for this pull) keeps the flag.
  const bool ownsFlag = !_isSyncing;
  if (ownsFlag) _isSyncing = true;
  bool applied = false;
  try {
    Log("ForceFullPull - Fetching user data from server (account recovery)");
    // Named: no temporaries inside a co_await expression.
    const U::Client client = Manager() ? Manager()->client : nullptr;
    const U::Session session = Manager() ? Manager()->session : nullptr;
    const std::shared_ptr<U::FetchUserDataResponse> fetched =
        co_await U::FetchUserDataAsync(client, session, _config->debugLogging);
    if (life.expired()) co_return false;
    if (!fetched) {
      LogError("ForceFullPull failed - Fetch RPC returned null");
    } else if (fetched->HasError()) {
      LogError("ForceFullPull failed - Fetch error: " + ErrorText(fetched->error));
    } else if (!fetched->success || !fetched->data) {
      LogError("ForceFullPull failed - No data returned from server");
    } else {
      applied = co_await ApplyServerUserDataWithLifeMigration(*fetched->data, fetched->lastUpdateTime);
      if (life.expired()) co_return false;
      if (applied) {
        _owesFullPull = false;
        Log("ForceFullPull successful - Applied server data with timestamp: " +
            std::to_string(fetched->lastUpdateTime));
      }
    }
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("ForceFullPull failed - Exception: ") + e.what());
    applied = false;
  }
  if (life.expired()) co_return false;
  if (ownsFlag) _isSyncing = false;
  co_return applied;
}

// --- device information -------------------------------------------------------------------------

ServerTask<bool> StorageSyncManager::UpdateDeviceInfoAsync() {
  if (!_isInitialized || !Online()) {
    LogError("Cannot update device info - not initialized, offline, or not authenticated");
    co_return false;
  }
  const std::weak_ptr<int> life = life_;
  try {
    if (DeviceInfoDTO::GetFCMToken().empty()) {
      Log("FCM token not available, attempting to request it...");
      const bool asked = co_await RequestPushToken();
      if (life.expired()) co_return false;
      // A device with no push messaging (or one that gives no token) says so once as a warning,
      // not as an error at every sign-in.
      static bool told = false;
      const auto tell = [this](const std::string& text) {
        if (!std::exchange(told, true)) LogWarning(text); else Log(text);
      };
      if (!asked) {
        tell("FireBaseMessaging instance not found or Firebase not ready");
      } else if (DeviceInfoDTO::GetFCMToken().empty()) {
        tell("FCM token still not available after request and wait");
      } else {
        Log("FCM token retrieved successfully after request");
      }
    }
    const DeviceInfoDTO device = DeviceInfoDTO::FromCurrentDevice();
    Log("Updating device info: " + device.ToString());
    if (device.fcm_token.empty()) {
      Log("FCM token is empty - skipping device info update");
      co_return false;
    }
    const std::shared_ptr<nakama::Client> client = Manager()->client;
    const std::shared_ptr<nakama::Session> session = Manager()->session;
    const StorageRead read = co_await ReadObject(client, session, kDeviceCollection, kDeviceKey);
    if (life.expired()) co_return false;
    if (!read.Ok()) throw std::runtime_error(read.error.message);
    nlohmann::json object = nlohmann::json::object();
    if (!read.value->empty()) {
      nlohmann::json stored = nlohmann::json::parse(read.value->front().value, nullptr, false);
      if (stored.is_object()) object = std::move(stored);
    }
    object["fcm_token"] = device.fcm_token;
    object.erase("game_analytics_id");
    const std::string text = object.dump();
    if (_config->debugLogging) {
      // The token itself never goes to the log.
      nlohmann::json shown = object;
      shown["fcm_token"] = "***";
      Log("Device info JSON: " + shown.dump());
    }
    nakama::WriteStorageObject write;
    write.collection = kDeviceCollection;
    write.key = kDeviceKey;
    write.value = text;
    write.permissionRead = 1;
    write.permissionWrite = 1;
    const StorageWrite written = co_await WriteObject(client, session, write);
    if (life.expired()) co_return false;
    if (!written.Ok()) throw std::runtime_error(written.error.message);
    if (written.value->empty()) {
      LogError("Failed to write device info to Nakama storage - empty result");
      co_return false;
    }
    Log("Device info updated successfully in Nakama storage");
    co_return true;
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("Exception during device info update: ") + e.what());
  }
  co_return false;
}

ServerTask<void> StorageSyncManager::OnFCMTokenUpdated(std::string token) {
  if (token.empty()) co_return;
  Log("FCM token updated, triggering device info update");
  if (_isInitialized && Online()) co_await UpdateDeviceInfoAsync();
}

// --- owned avatars and frames -------------------------------------------------------------------

ServerTask<std::shared_ptr<ProfileCollectionData>> StorageSyncManager::ReadProfileCollectionAsync() {
  if (!_isInitialized || !Online()) {
    LogError("Cannot read profile collection - not initialized or not online");
    co_return nullptr;
  }
  const std::weak_ptr<int> life = life_;
  try {
    const std::shared_ptr<nakama::Client> client = Manager()->client;
    const std::shared_ptr<nakama::Session> session = Manager()->session;
    const StorageRead read = co_await ReadObject(client, session, kProfileCollection, kProfileKey);
    if (life.expired()) co_return nullptr;
    if (!read.Ok()) throw std::runtime_error(read.error.message);
    if (read.value->empty()) {
      Log("Profile collection not found - returning empty collection");
      co_return std::make_shared<ProfileCollectionData>();
    }
    std::shared_ptr<ProfileCollectionData> owned = JsonRecord::Read<ProfileCollectionData>(read.value->front().value);
    co_return owned ? owned : std::make_shared<ProfileCollectionData>();
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("Exception reading profile collection: ") + e.what());
  }
  co_return nullptr;
}

// --- manual operations --------------------------------------------------------------------------

ServerTask<void> StorageSyncManager::ManualSyncAsync() {
  if (!_isInitialized || !Online()) {
    LogError("Cannot sync - not initialized, offline, or not authenticated");
    co_return;
  }
  co_await GetUserDataFromCloudStorage();
}

ServerTask<std::shared_ptr<NakamaRPCUtility::CheckUserDataStatusResponse>> StorageSyncManager::CheckUserDataStatusAsync() {
  if (!_isInitialized || !Online()) {
    LogError("Cannot check status - not initialized, offline, or not authenticated");
    co_return nullptr;
  }
  co_return co_await U::CheckUserDataStatusAsync(Manager()->client, Manager()->session, _config->debugLogging);
}

ServerTask<bool> StorageSyncManager::ManualPushAsync(std::string reason) {
  if (!_isInitialized) {
    Log("Push skipped - StorageSyncManager not initialized");
    co_return false;
  }
  if (!Online()) {
    Log("Push skipped - Currently offline");
    co_return false;
  }
  co_await QueueSyncAsync(reason, false);
  co_return true;
}

// --- cache time ---------------------------------------------------------------------------------

void StorageSyncManager::SaveNewCacheDateTime(const std::string& newDateTime) {
  std::string value = newDateTime;
  if (value.empty()) {
    value = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  }
  engine::PlayerPrefs::SetString(CacheDateTimeKey, value);
  engine::PlayerPrefs::Save();
}

int64_t StorageSyncManager::GetCacheDateTime() {
  if (!engine::PlayerPrefs::HasKey(CacheDateTimeKey)) return -1;
  const std::string text = engine::PlayerPrefs::GetString(CacheDateTimeKey);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    LogError("Failed to parse cache datetime '" + text + "' - invalid format");
    return -1;
  }
  return value;
}

// --- log lines ----------------------------------------------------------------------------------

void StorageSyncManager::Log(const std::string& message) const {
  if (_config && _config->debugLogging) engine::Debug::Log(kInfoPrefix + message);
}

void StorageSyncManager::Notice(const std::string& message) { engine::Debug::Log(kInfoPrefix + message); }

void StorageSyncManager::LogWarning(const std::string& message) { engine::Debug::LogWarning(kWarningPrefix + message); }

void StorageSyncManager::LogError(const std::string& message) { engine::Debug::LogError(kInfoPrefix + message); }

}  // namespace game
