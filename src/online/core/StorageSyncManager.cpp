// The save sync: debounced pushes, the push queue, the sign-in comparison, pulls, pending
// purchases and the two storage objects.
#include "online/core/StorageSyncManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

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

namespace game {
namespace {

// Debug lines and error lines share this prefix, while warnings use the one below, so a log filter
// needs both strings to catch everything this manager writes.
constexpr const char* kInfoPrefix = "######[DataSyncManager] ";
constexpr const char* kWarningPrefix = "[StorageSyncManager] ";
constexpr const char* kDeviceCollection = "client_info";
constexpr const char* kDeviceKey = "device_info";
constexpr const char* kProfileCollection = "inventory";
constexpr const char* kProfileKey = "profile_collection";
// Must stay lower case: ParsePendingTransactionsFromError lowers the message characters but not
// this text, so a capital letter here would never match.
constexpr std::string_view kPendingPrefix = "pending_purchases:";

using U = NakamaRPCUtility;

// Strips blanks, tabs and line ends from both sides only, so "  a b " gives "a b". Text that is
// empty or all whitespace gives an empty string, which the id parser relies on to drop blank
// pieces.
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

// Accepts an absent error and then yields "[0] ", so callers need no check of their own before
// building a log line.
std::string ErrorText(const std::optional<RPCError>& error) {
  return "[" + std::to_string(error ? error->code : 0) + "] " + (error ? error->message : std::string());
}

using StorageRead = nakama::Result<std::vector<nakama::StorageObject>>;
using StorageWrite = nakama::Result<std::vector<nakama::StorageObjectAck>>;

// The shared pointers are taken by value so that the coroutine frame and the request callback keep
// the client and session alive until the answer arrives, even if the manager swaps its own
// meanwhile. A null pointer throws, and callers turn that into a logged failure through their try
// blocks.
ServerTask<StorageRead> ReadObject(std::shared_ptr<nakama::Client> client, std::shared_ptr<nakama::Session> session,
                                   const char* collection, const char* key) {
  if (!client || !session) throw std::runtime_error("no client or session");
  const std::vector<nakama::StorageObjectId> ids{{collection, key, session->UserId()}};
  OnMainThread<StorageRead> read([client, session, ids](OnMainThread<StorageRead>::Done done) {
    client->ReadStorageObjects(*session, ids, [done = std::move(done)](const StorageRead& r) { done(r); });
  });
  co_return co_await read;
}

// Counterpart of ReadObject for a single object. The object is moved into a one-element list that
// the request lambda copies, so nothing refers to the caller's variable while the request runs.
ServerTask<StorageWrite> WriteObject(std::shared_ptr<nakama::Client> client, std::shared_ptr<nakama::Session> session,
                                     nakama::WriteStorageObject object) {
  if (!client || !session) throw std::runtime_error("no client or session");
  const std::vector<nakama::WriteStorageObject> objects{std::move(object)};
  OnMainThread<StorageWrite> write([client, session, objects](OnMainThread<StorageWrite>::Done done) {
    client->WriteStorageObjects(*session, objects, [done = std::move(done)](const StorageWrite& r) { done(r); });
  });
  co_return co_await write;
}

}  // namespace

// --- creation and wiring ------------------------------------------------------------------------

StorageSyncManager* StorageSyncManager::Instance() {
  // Created on first use. The new component is not returned directly: Awake has to register it in
  // _instance during AddComponent, and the return below reads it from there.
  if (!_instance) {
    engine::GameObject& carrier = engine::GameObject::Create("[StorageSyncManager]");
    carrier.AddComponent<StorageSyncManager>();
  }
  return _instance.get();
}

void StorageSyncManager::Awake() {
  // A second copy destroys its whole game object and leaves before subscribing to anything, so the
  // first one stays the only listener.
  if (_instance && _instance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  _instance = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
  _records = &UserDataManager::Instance();
  // Kept beside the pointer because a replacement records manager could sit at the same address;
  // OnDestroy compares both before it unsubscribes.
  _recordsSerial = _records->serial();
  // The callback holds a handle, not a raw this, so an event raised after this component is gone
  // finds an empty handle and does nothing.
  const engine::Handle<StorageSyncManager> self(this);
  _cachedToken = _records->UserDataCached.Add([self] {
    if (self) self->OnUserDataCache();
  });
}

void StorageSyncManager::OnDestroy() {
  // A duplicate that Awake rejected ends up here too. It holds no subscriptions and must not clear
  // the _instance that belongs to the surviving manager.
  if (_instance.get() != this) return;
  if (_debounceCoroutine.isRunning()) StopCoroutine(_debounceCoroutine);
  _debounceCoroutine = {};
  if (NakamaManager* manager = Manager()) manager->OnAuthenticationSuccess.Remove(_signInToken);
  if (ConnectionStateHandler* monitor = _connectionHandler.get()) monitor->OnConnectionRestored.Remove(_restoredToken);
  // The records manager may have been replaced (a fresh engine in tests): only the one
  // subscribed to is told.
  UserDataManager* records = UserDataManager::Existing();
  if (records != nullptr && records == _records && records->serial() == _recordsSerial) {
    records->UserDataCached.Remove(_cachedToken);
  }
  _instance.reset();
}

// Nothing syncs before this has run, since the entry points test _isInitialized. Both pointers may
// be null, in which case that event is not subscribed to. Each token member holds one
// subscription, the one OnDestroy removes.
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
  }
  if (connectionHandler) {
    _restoredToken = connectionHandler->OnConnectionRestored.Add([self] {
      if (self) self->OnConnectionRestored();
    });
  }
  // Covers a sign-in that finished before the subscription above and so will raise no event for
  // it: the coroutine looks at the online state itself after half a second.
  StartCoroutine(CheckAuthenticationAndSync());
}

engine::Routine StorageSyncManager::CheckAuthenticationAndSync() {
  co_await engine::WaitForSeconds{0.5f};
  // The task is started and not awaited, so this coroutine ends at once while the sync carries on
  // by itself.
  if (Online()) SyncOnStartup();
}

// Looks at the client but not at the session; ReadObject and WriteObject check the session
// themselves. The answer can change during any wait, which is why callers ask again after one.
bool StorageSyncManager::Online() const {
  const NakamaManager* manager = Manager();
  // Without a client (no sign-in ever made) there is nothing to call, whatever the flag says.
  return manager != nullptr && manager->IsOnline() && manager->client != nullptr;
}

// --- sign-in sync -------------------------------------------------------------------------------

ServerTask<void> StorageSyncManager::SyncOnStartup() { co_await SignInSync("SyncOnStartup"); }

ServerTask<void> StorageSyncManager::OnAuthenticationSuccess() { co_await SignInSync("OnAuthenticationSuccess"); }

ServerTask<void> StorageSyncManager::OnConnectionRestored() {
  // Without this test an offline call would make UpdateDeviceInfoAsync log an error before the
  // save sync gave up quietly.
  if (!Online()) co_return;
  co_await SignInSync("OnConnectionRestored");
}

// Shared body of the three sign-in triggers. Device information goes first and its result is
// ignored, so a missing messaging token does not hold back the save comparison. The where text is
// taken by value because it is still needed after the waits.
ServerTask<void> StorageSyncManager::SignInSync(std::string where) {
  // Watches whether this manager still exists. After each co_await the pointer has to be tested
  // before any member is touched, logging through _config included, because the object may have
  // been destroyed during the wait.
  const std::weak_ptr<int> life = life_;
  try {
    co_await UpdateDeviceInfoAsync();
    if (life.expired()) co_return;
    co_await GetUserDataFromCloudStorage();
  } catch (const std::exception& e) {
    if (!life.expired()) LogError("Exception in " + where + ": " + e.what());
  }
}

// Decides the direction of the sync by time. With a cached time of 100, a server time of 200
// pulls, 100 does nothing and 50 pushes. With no cached time the server copy is pulled. A server
// without data gets a full push instead.
ServerTask<void> StorageSyncManager::GetUserDataFromCloudStorage() {
  const std::weak_ptr<int> life = life_;
  if (!_isInitialized || !Online()) co_return;
  try {
    // Gives a running push or pull up to 50 pauses of 0.1 s, about five seconds, to finish. If it
    // is still running after that, the comparison goes on, and any push it asks for is parked by
    // QueueSyncAsync.
    for (int waits = 0; _isSyncing && waits < 50; ++waits) {
      Delay pause(0.1f);
      co_await pause;
      if (life.expired()) co_return;
    }
    if (_isSyncing) LogWarning("Sync still in progress after wait - proceeding with caution");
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
      // Code 4 is the one error answered with a push: a forced one, which skips the delta path and
      // sends the complete record. Other errors end the sync with the local record untouched.
      if (status->error->code == 4) {
        Log("Attempting to fix incomplete data by pushing current state");
        co_await QueueSyncAsync("Fixing incomplete data", true);
      }
      co_return;
    }
    if (!status->hasData) {
      Log("New user detected - pushing initial full data");
      // Forced, because a server with no data has nothing a delta could be applied to.
      co_await QueueSyncAsync("Initial data push for new user", true);
      co_return;
    }
    // The connection may have dropped during the status call, and Manager() is dereferenced again
    // just below.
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
    // GetCacheDateTime returns -1 both for a missing time and for one it cannot parse, so in
    // either case the server copy replaces the local record.
    if (cached == -1 || server > cached) {
      co_await ApplyServerUserDataWithLifeMigration(*fetched->data, server);
      co_return;
    }
    // What the server holds now: a later push carries every field that differs from it.
    if (fetched->data->IsWhole()) _acknowledged = *fetched->data;
    if (server == cached) {
      Log("Data is in sync");
      co_return;
    }
    Log("Client data is newer - pushing to server");
    // Not forced: the baseline stored above lets the push find the differing fields and send only
    // those.
    co_await QueueSyncAsync("Client data is newer", false);
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("Exception during sync: ") + e.what());
  }
}

// --- applying the server copy -------------------------------------------------------------------

ServerTask<bool> StorageSyncManager::ApplyServerUserDataWithLifeMigration(UserDTO dto, int64_t serverTimestamp) {
  // Replaces the local record with the server copy, without comparing times; that choice belongs
  // to the caller. False means the record, the baseline and the cached time are all as they were.
  if (!dto.IsWhole()) {
    // Reading a partial copy would zero every field it lacks.
    LogError("Server copy is incomplete (missing: " + Joined(dto.MissingMembers()) + ") - not applied");
    co_return false;
  }
  UserDataManager& records = UserDataManager::Instance();
  UserData& record = records.userData();
  dto.ToUserData(record);
  // The baseline is the copy as received, set before EnforceExpiry may edit the record. Fields
  // changed by the expiry then differ from it and are found by the next push.
  _acknowledged = dto;
  const bool changed = UnlimitedLifeUtility::EnforceExpiry(&record);
  records.Save(false);
  // The record is on disk before the time that says the device holds this copy.
  records.WaitForSaves();
  // If the app stops before this line, the older stored time remains and the next comparison pulls
  // the same copy again, instead of taking an unsaved record for a synced one.
  SaveNewCacheDateTime(std::to_string(serverTimestamp));
  if (changed) {
    records.TrackChange("unlimitedLife");
    records.TrackChange("unlimitedLifeTM");
    records.TrackChange("unlimitedLifeStartTM");
    // When this runs inside a push that asked for the pull, _isSyncing is set, so the request is
    // only parked and follows once that push ends. From the sign-in comparison it normally pushes
    // right away.
    co_await QueueSyncAsync("Unlimited life migration fix", false);
  }
  Log("Applied server data. Timestamp: " + std::to_string(serverTimestamp));
  co_return true;
}

// --- debounced push -----------------------------------------------------------------------------

void StorageSyncManager::OnUserDataCache() {
  // A change made offline starts no timer. It stays in the records manager's change set until a
  // later push collects it.
  if (!_isInitialized || !Online()) return;
  // Each new change restarts the wait, so a burst of edits leads to one push, sent after the last
  // edit has been quiet for SYNC_DEBOUNCE_DELAY.
  if (_debounceCoroutine.isRunning()) StopCoroutine(_debounceCoroutine);
  _debounceCoroutine = StartCoroutine(DebouncedSyncCoroutine("Auto-sync on data change"));
}

engine::Routine StorageSyncManager::DebouncedSyncCoroutine(std::string reason) {
  co_await engine::WaitForSeconds{SYNC_DEBOUNCE_DELAY};
  if (!_isInitialized || !Online()) co_return;
  // Cleared before the push starts, so a change arriving from now on begins a fresh timer and does
  // not try to stop this coroutine.
  _debounceCoroutine = {};
  // Started without awaiting: the push is a task of its own, and stopping a debounce coroutine
  // cannot cut it off halfway.
  QueueSyncAsync(reason, false);
}

// --- push queue ---------------------------------------------------------------------------------

ServerTask<void> StorageSyncManager::QueueSyncAsync(std::string reason, bool forceSync) {
  const std::weak_ptr<int> life = life_;
  // One push at a time. A single slot is enough for waiting requests, because a push reads the
  // record when it runs: three requests during one push leave the last reason and lead to one
  // further push.
  if (_isSyncing) {
    Log("Sync already in progress, queuing request: " + reason);
    _pendingSyncReason = reason;
    co_return;
  }
  // Set before the first wait, so no other request can slip in between the test and the start.
  _isSyncing = true;
  try {
    // While a pull is owed the local record must not reach the server, where it would overwrite
    // the copy still to be fetched. The pull sees _isSyncing set and leaves that flag to this
    // method.
    if (_owesFullPull) {
      Log("A full pull is owed - pulling the server copy before pushing");
      co_await ForceFullPullFromServerAsync();
      if (life.expired()) co_return;
    }
    // Tested again because the pull clears the flag only once it has applied a copy. If it failed,
    // the push is skipped before any tracked names are taken, so they stay in the change set for a
    // later attempt.
    if (_owesFullPull) {
      LogWarning("Push held back - the server copy could not be pulled first: " + reason);
    } else {
      co_await UpdateUserDataToServerAsync(reason, forceSync, false);
    }
  } catch (const std::exception& e) {
    if (!life.expired()) LogError(std::string("Exception during push: ") + e.what());
  }
  if (life.expired()) co_return;
  // Reached after an exception as well, so a failed push cannot block later ones. It has to come
  // before the queued request is run, or the nested call would find the flag set and park itself
  // again.
  _isSyncing = false;
  if (!_pendingSyncReason.empty()) {
    // Emptied before the next push starts, so the request runs once and the slot is free for
    // requests that arrive during that push.
    const std::string next = std::exchange(_pendingSyncReason, std::string());
    Log("Processing queued sync request: " + next);
    co_await QueueSyncAsync(next, false);
  }
}

// Finds edits that were never tracked, by comparing the record with the last copy the server is
// known to hold. Without such a copy the list is empty, and the caller falls back to a full push.
std::vector<std::string> StorageSyncManager::FieldsChangedSinceAcknowledged(const UserData& record) const {
  std::vector<std::string> names;
  if (!_acknowledged) return names;
  const UserDTO now = UserDTO::FromUserData(record);
  const UserDTO& then = *_acknowledged;
  const auto compare = [&](const auto& field) {
    using M = std::remove_cvref_t<decltype(now.*(field.dto))>;
    // Comparing the written JSON form works for lists and nested records too, without each type
    // needing an equality operator, and it tests exactly what would be sent.
    if (json_record_detail::Codec<M>::Write(now.*(field.dto)) != json_record_detail::Codec<M>::Write(then.*(field.dto))) {
      names.emplace_back(field.name);
    }
  };
  // Calls compare once per entry of the shared field table, in table order. A field missing from
  // that table is not noticed here.
  std::apply([&](const auto&... field) { (compare(field), ...); }, UserDTO::Shared());
  return names;
}

// --- the push -----------------------------------------------------------------------------------

ServerTask<bool> StorageSyncManager::UpdateUserDataToServerAsync(std::string reason, bool forceFullSync,
                                                                 bool isRetryAfterServerNewer) {
  const std::weak_ptr<int> life = life_;
  // Names removed from the change set for this push. They exist only here while the request runs,
  // so a failed push has to hand them back through putBack.
  std::vector<std::string> taken;
  // Read again after each wait: the records manager is not held across them.
  const auto putBack = [&taken] {
    for (const std::string& name : taken) UserDataManager::Instance().TrackChange(name);
    // Emptying the list makes a second call harmless: a branch below may restore the names early,
    // and the restore at the end then adds nothing.
    taken.clear();
  };
  // Every way out but a success keeps the taken names for the next push.
  bool pushed = false;
  bool retry = false;
  try {
    UserData& record = UserDataManager::Instance().userData();
    if (!forceFullSync) {
      // Reading and clearing in one step separates this push from later edits: a field changed
      // while the request is under way enters a fresh set and is sent next time. A forced push
      // skips this and leaves the tracked names where they are.
      for (const std::string& name : UserDataManager::Instance().GetChangesAndClear()) taken.push_back(name);
      if (!taken.empty()) {
        Log("Starting sync with " + std::to_string(taken.size()) + " tracked changes: " + Joined(taken));
      }
    }
    const bool debug = _config ? _config->debugLogging : false;
    NakamaManager* manager = Manager();
    // Local copies, so that the delta attempt and the full fallback use the same client and
    // session even if the manager replaces its own during a wait.
    const U::Client client = manager ? manager->client : nullptr;
    const U::Session session = manager ? manager->session : nullptr;

    // Written straight into the record, a field never reaches the change set: it travels because
    // it differs from what the server acknowledged.
    std::vector<std::string> names = taken;
    if (!forceFullSync) {
      // Drifted names go into names but not into taken. They need no restoring after a failure,
      // because the baseline is then unchanged and the next comparison finds them again.
      for (const std::string& drifted : FieldsChangedSinceAcknowledged(record)) {
        if (std::find(names.begin(), names.end(), drifted) == names.end()) names.push_back(drifted);
      }
    }
    // A delta needs a known baseline on top of changed names. For example, three tracked changes
    // with no acknowledged copy yet still lead to a full push.
    const bool deltaPossible = !forceFullSync && !names.empty() && _acknowledged.has_value();
    bool deltaRun = false;
    if (deltaPossible) {
      deltaRun = true;
      Log("Attempting delta update with " + std::to_string(names.size()) + " changed fields");
      // Snapshot taken before the wait and used as the new baseline on success. Using the record
      // afterwards would count edits made during the request as already sent.
      const UserDTO sent = UserDTO::FromUserData(record);
      const UserDeltaDTO delta = UserDeltaDTO::FromChangedFields(&record, names);
      if (debug) Log("Delta DTO: " + delta.ToJson());
      if (delta.HasChanges()) {
        const std::shared_ptr<U::UpdateUserDataDeltaResponse> answer =
            co_await U::UpdateUserDataDeltaAsync(client, session, delta, reason, debug);
        if (life.expired()) co_return false;
        // A null answer, an error or an unsuccessful answer does not end the push: control falls
        // through to the full update below, with the names still held in taken.
        if (!answer) {
          LogWarning("Delta push returned null response, attempting full sync fallback");
        } else if (answer->HasError()) {
          LogWarning("Delta push failed with error [" + std::to_string(answer->error->code) +
                     "], attempting full sync fallback");
        } else if (answer->success) {
          SaveNewCacheDateTime(std::to_string(answer->updateTime));
          _acknowledged = sent;
          Log("Delta push successful. Fields: " + std::to_string(answer->changedFieldsCount) +
              ", Timestamp: " + std::to_string(answer->updateTime) + ", Reason: " + reason);
          // Leaves without putBack, so the delivered names stay out of the change set.
          co_return true;
        }
      }
    }
    if (!deltaRun) {
      Log(forceFullSync ? "Force full sync enabled - sending complete UserDTO (new user or special case)"
                        : "No tracked changes - using full data update");
    }
    Log("Using full data update");
    // Built anew after a possible delta attempt, so edits made during that wait are included. It
    // becomes the baseline only if the server accepts it.
    const UserDTO dto = UserDTO::FromUserData(record);
    const std::shared_ptr<U::UpdateUserDataResponse> answer =
        co_await U::UpdateUserDataAsync(client, session, dto, reason, GetCacheDateTime(), debug);
    if (life.expired()) co_return false;
    if (!answer) {
      LogError("Update RPC returned null response");
    } else if (answer->HasError() && answer->error->code == 10) {
      // Code 10 carries the blocking transaction ids in its message. They are acknowledged, then
      // the server copy is pulled. The push itself is not repeated here, and the method reports
      // false.
      const std::vector<std::string> ids = ParsePendingTransactionsFromError(answer->error->message);
      LogWarning("Sync blocked - " + std::to_string(ids.size()) + " pending purchases need acknowledgment");
      // Restored before the next wait, because the early returns after it skip the restore at the
      // end of the method.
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
      SaveNewCacheDateTime(std::to_string(answer->updateTime));
      _acknowledged = dto;
      // The record has been accepted at this point, so the result stays true whether or not the
      // acknowledgement and pull that follow succeed; both log their own failures.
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
      // Only noted here and carried out after the try block. The second pass has
      // isRetryAfterServerNewer set, so another "newer" answer lands in the next branch and ends
      // the push instead of looping.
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
  if (!pushed) putBack();
  // The second pass reads the record afresh, now holding whatever the pull applied, and collects
  // the restored names again.
  if (retry) co_return co_await UpdateUserDataToServerAsync(reason, forceFullSync, true);
  co_return pushed;
}

// --- pending purchases --------------------------------------------------------------------------

std::vector<std::string> StorageSyncManager::ParsePendingTransactionsFromError(std::string_view message) {
  // Turns "pending_purchases: a1, ,b2," into a1 and b2: the rest is trimmed, cut at commas, and
  // blank pieces are dropped. A message without the prefix, or with nothing behind it, gives an
  // empty list.
  std::vector<std::string> ids;
  if (message.size() < kPendingPrefix.size()) return ids;
  for (std::size_t i = 0; i < kPendingPrefix.size(); ++i) {
    // The prefix matches in any letter case. The cast matters because tolower is undefined for
    // negative values, which a plain char can hold for non-ASCII bytes.
    if (std::tolower(static_cast<unsigned char>(message[i])) != kPendingPrefix[i]) return ids;
  }
  const std::string rest = Trim(message.substr(kPendingPrefix.size()));
  std::size_t start = 0;
  // The bound includes the end itself: after a trailing comma start equals the size, the last
  // piece is empty, and the missing comma ends the loop.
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

// Reports failure only through the log, so callers go on to their pull either way. The ids are
// taken by value because the caller's list may not outlast the wait.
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
  // Fetches and applies the server copy without looking at the cached time, so it also replaces a
  // newer local record. True means that a copy was really applied.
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
  // A pull started by itself takes the flag, so pushes asked for meanwhile are parked while the
  // record is being replaced. Called from a running push, the flag is already set and is neither
  // taken here nor released below.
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
        // The debt is settled only by a copy that was applied. After a fetch error or an
        // incomplete copy it remains, and QueueSyncAsync keeps holding pushes back.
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
  // Placed after the catch, so a failed pull releases the flag as well, but only if this call took
  // it.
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
      // No push-messaging service on this platform asks for a token.
      LogError("FireBaseMessaging instance not found or Firebase not ready");
    }
    const DeviceInfoDTO device = DeviceInfoDTO::FromCurrentDevice();
    Log("Updating device info: " + device.ToString());
    // The token is the one value this update writes, so without it storage is neither read nor
    // changed.
    if (device.fcm_token.empty()) {
      LogError("FCM token is empty - skipping device info update");
      co_return false;
    }
    const std::shared_ptr<nakama::Client> client = Manager()->client;
    const std::shared_ptr<nakama::Session> session = Manager()->session;
    const StorageRead read = co_await ReadObject(client, session, kDeviceCollection, kDeviceKey);
    if (life.expired()) co_return false;
    if (!read.Ok()) throw std::runtime_error(read.error.message);
    nlohmann::json object = nlohmann::json::object();
    // An empty result is no error: nothing has been stored for this user yet, and the update
    // starts from an empty object.
    if (!read.value->empty()) {
      // With exceptions switched off, broken JSON parses to a discarded value, which fails the
      // is_object test. Damaged content is then replaced by a new object instead of stopping the
      // update.
      nlohmann::json stored = nlohmann::json::parse(read.value->front().value, nullptr, false);
      if (stored.is_object()) object = std::move(stored);
    }
    // Only this member is set and the one below removed; other stored members are written back as
    // read. So {"a":1,"fcm_token":"old"} keeps a and gets the new token.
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
    // In Nakama storage, 1 for both permissions means that only the owning user can read and write
    // the object.
    write.permissionRead = 1;
    write.permissionWrite = 1;
    const StorageWrite written = co_await WriteObject(client, session, write);
    if (life.expired()) co_return false;
    if (!written.Ok()) throw std::runtime_error(written.error.message);
    // A write that reports success but acknowledges no object is treated as a failure.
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

// The token argument is only tested for being empty. The update sends the token that DeviceInfoDTO
// reports, so the new one must be stored there before this is called.
ServerTask<void> StorageSyncManager::OnFCMTokenUpdated(std::string token) {
  if (token.empty()) co_return;
  Log("FCM token updated, triggering device info update");
  if (_isInitialized && Online()) co_await UpdateDeviceInfoAsync();
}

// --- owned avatars and frames -------------------------------------------------------------------

ServerTask<std::shared_ptr<ProfileCollectionData>> StorageSyncManager::ReadProfileCollectionAsync() {
  // Null means the collection could not be read, while an empty collection means nothing usable is
  // stored. Callers must keep the two apart, or a lost connection would look like a player who
  // owns nothing.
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
    // Stored text that gives no record counts as an empty collection, the same as a missing
    // object.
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
  // Runs the same comparison as the sign-in sync, so it may pull, push or do nothing depending on
  // the two times.
  co_await GetUserDataFromCloudStorage();
}

// Only asks; the record, the baseline and the cached time stay untouched. There is no try block
// here, so a failing request is not logged by this method.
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
  // True says the request was handed to the queue, not that the server took the data: the push may
  // have failed, been held back or still be parked behind another one.
  co_return true;
}

// --- cache time ---------------------------------------------------------------------------------

void StorageSyncManager::SaveNewCacheDateTime(const std::string& newDateTime) {
  std::string value = newDateTime;
  // An empty argument stands for the current time in whole seconds since the Unix epoch. The sync
  // paths above pass the server's time instead, so later comparisons do not depend on the device
  // clock.
  if (value.empty()) {
    value = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  }
  engine::PlayerPrefs::SetString(CacheDateTimeKey, value);
  // Flushed at once, so the time survives a sudden end of the app and matches the record that was
  // synced.
  engine::PlayerPrefs::Save();
}

// Returns -1 when there is no usable time, which the sign-in comparison reads as "take the server
// copy". The full push sends the same value along with the record.
int64_t StorageSyncManager::GetCacheDateTime() {
  if (!engine::PlayerPrefs::HasKey(CacheDateTimeKey)) return -1;
  const std::string text = engine::PlayerPrefs::GetString(CacheDateTimeKey);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number. For "12x" from_chars reports no error but stops after two
  // characters, so the end test rejects it instead of accepting 12.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    LogError("Failed to parse cache datetime '" + text + "' - invalid format");
    return -1;
  }
  return value;
}

// --- log lines ----------------------------------------------------------------------------------

void StorageSyncManager::Log(const std::string& message) const {
  // Silent until Initialize has supplied a config, and afterwards unless debug logging is on.
  // Warnings and errors below do not depend on the config.
  if (_config && _config->debugLogging) engine::Debug::Log(kInfoPrefix + message);
}

void StorageSyncManager::LogWarning(const std::string& message) { engine::Debug::LogWarning(kWarningPrefix + message); }

void StorageSyncManager::LogError(const std::string& message) { engine::Debug::LogError(kInfoPrefix + message); }

}  // namespace game
