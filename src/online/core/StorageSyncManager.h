// Keeps the player record in step with its copy on the game server: a push 0.8 s after the last
// notified save (the changed fields, or the whole record), the comparison of the server's and the
// device's last-update times after each sign-in, forced pulls, pending purchases, and the device
// and owned-cosmetics storage objects. One instance on a hidden carrier kept across scene loads;
// everything runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "online/core/NakamaConfig.h"
#include "online/core/NakamaRPCUtility.h"
#include "online/core/ProfileCollectionData.h"
#include "online/core/ServerTask.h"
#include "online/core/UserDTO.h"

namespace game {

class ConnectionStateHandler;
class NakamaManager;
class UserDataManager;
struct UserData;

class StorageSyncManager : public engine::Component, public SingletonComponent<StorageSyncManager, InstancePolicy::KeepFirst> {
 public:
  static constexpr float SYNC_DEBOUNCE_DELAY = 0.8f;
  // The stored setting holding the server time of the copy last pushed or applied.
  static constexpr const char* CacheDateTimeKey = "LastCacheDateTime";
  // What the device knows of the server's copy, kept across restarts: the copy the server last
  // acknowledged or sent (its 43 shared fields), the names of changes not yet pushed, the
  // copies of pushes that got no answer (they may have landed), and the account they belong to.
  static constexpr const char* AcknowledgedCopyKey = "SyncAcknowledgedCopy";
  static constexpr const char* UnpushedFieldsKey = "SyncUnpushedFields";
  static constexpr const char* UnconfirmedCopiesKey = "SyncUnconfirmedCopies";
  static constexpr const char* SyncUserKey = "SyncUserId";
  static constexpr std::size_t kMaxUnconfirmed = 4;
  // A push with no answer may land this long after it was sent (real time); after that it is
  // taken as lost. Until then pushes go whole, each after a look at the server's copy.
  static constexpr int64_t kUnconfirmedLandsWithinMs = 300'000;

  // The instance; made on "[StorageSyncManager]" when missing. Never null. Main thread only.
  static StorageSyncManager* Instance();
  // The live instance, or null; makes nothing.
  static StorageSyncManager* Existing() { return Current(); }

  // Once, from the online start-up: keeps the three, follows sign-ins and network restores, and
  // runs the sign-in comparison 0.5 s later when online. `connectionHandler` may be null.
  void Initialize(NakamaManager* nakamaManager, const NakamaConfig& config, ConnectionStateHandler* connectionHandler);
  bool IsInitialized() const { return _isInitialized; }
  bool IsSyncing() const { return _isSyncing; }

  // True once the push has run or been queued; false when not initialised or offline.
  ServerTask<bool> ManualPushAsync(std::string reason);
  // After the frame loop has stopped (a quit): runs the main thread's answers until no push is
  // running or queued, at most `realSeconds`. True when none is left.
  bool WaitForPushes(double realSeconds);
  // The server copy fetched and applied, without comparing times.
  ServerTask<bool> ForceFullPullFromServerAsync();
  // A pull that had to follow a server-side change (a credited purchase) failed: the next push
  // first pulls the server's copy whole, and is held back while it cannot, so a record without
  // what the server credited never overwrites it. A successful ForceFullPullFromServerAsync settles it.
  void OweFullPull() { _owesFullPull = true; }
  bool OwesFullPull() const { return _owesFullPull; }
  // Null when not initialised, offline or on any failure; an empty collection when none is stored.
  ServerTask<std::shared_ptr<ProfileCollectionData>> ReadProfileCollectionAsync();
  ServerTask<void> ManualSyncAsync();
  ServerTask<std::shared_ptr<NakamaRPCUtility::CheckUserDataStatusResponse>> CheckUserDataStatusAsync();
  // A new push token from the messaging layer: the device object is written again when online.
  ServerTask<void> OnFCMTokenUpdated(std::string token);

  // The ids after "pending_purchases:" (any case), trimmed, blanks dropped; empty otherwise.
  static std::vector<std::string> ParsePendingTransactionsFromError(std::string_view message);
  // -1 when none is stored or it does not parse (logged).
  static int64_t GetCacheDateTime();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnUserDataCache();
  engine::Routine DebouncedSyncCoroutine(std::string reason);
  engine::Routine CheckAuthenticationAndSync();
  ServerTask<void> QueueSyncAsync(std::string reason, bool forceSync);
  ServerTask<bool> UpdateUserDataToServerAsync(std::string reason, bool forceFullSync, bool isRetryAfterServerNewer);
  ServerTask<void> SyncOnStartup();
  ServerTask<void> OnAuthenticationSuccess();
  ServerTask<void> OnConnectionRestored();
  ServerTask<void> SignInSync(std::string where);
  ServerTask<void> GetUserDataFromCloudStorage();
  ServerTask<void> CompareWithServer();
  // False when the copy is not whole or out of range (nothing applied) or there is no record.
  ServerTask<bool> ApplyServerUserDataWithLifeMigration(UserDTO dto, int64_t serverTimestamp);
  // The server's copy taken in: laid over the record when no local change waits, merged with
  // the record otherwise (the merged fields are pushed). Logged at the default level.
  ServerTask<bool> AdoptServerCopy(UserDTO dto, int64_t serverTimestamp);
  // Reads the server's copy before a push that cannot be sure of it (nothing compared since the
  // connection came back, or a push with no answer may have landed): recognised, acknowledged or
  // taken in. False when it could not be read.
  ServerTask<bool> ConfirmServerCopy();
  ServerTask<void> AcknowledgePendingPurchasesAsync(std::vector<std::string> transactionIds);
  ServerTask<bool> UpdateDeviceInfoAsync();
  // Stored and flushed at once: a lost time would make the next sign-in replace newer progress.
  static void SaveNewCacheDateTime(const std::string& newDateTime);

  // The record's fields that differ from the copy the server last acknowledged.
  std::vector<std::string> FieldsChangedSinceAcknowledged(const UserData& record) const;
  void LoadSyncState();
  void StoreUnpushedNames();
  // The server holds this copy at this time: stored.
  void Acknowledge(const UserDTO& copy, int64_t serverTime);
  void RememberUnconfirmed(const UserDTO& copy);
  void StoreUnconfirmed();
  // Whether a push that got no answer may still land (those past their time are forgotten).
  bool MayStillLand();
  // True when the server's copy is one an unanswered push sent (then acknowledged).
  bool Recognise(const UserDTO& server, int64_t serverTime);
  // A sign-in to another account than the stored state's: that state is forgotten.
  void ForgetOtherAccount();
  bool HasUnpushedChanges(const UserData& record) const;
  // Written whatever the debug setting (replacing the record is worth a line).
  static void Notice(const std::string& message);
  bool Online() const;
  NakamaManager* Manager() const { return _nakamaManager.get(); }
  void Log(const std::string& message) const;
  static void LogWarning(const std::string& message);
  static void LogError(const std::string& message);

    engine::Handle<NakamaManager> _nakamaManager;
  std::optional<NakamaConfig> _config;
  bool _isInitialized = false;
  engine::Handle<ConnectionStateHandler> _connectionHandler;
  bool _isSyncing = false;
  bool _owesFullPull = false;
  std::string _pendingSyncReason;
  engine::Coroutine _debounceCoroutine;
  // The 43 shared fields as the server last acknowledged or sent them; none until known.
  std::optional<UserDTO> _acknowledged;
  // Copies of pushes that got no answer, oldest first, with the real time they were sent.
  struct Unconfirmed {
    UserDTO copy;
    int64_t sentAt = 0;  // Unix milliseconds
  };
  std::vector<Unconfirmed> _unconfirmed;
  // The names the running push took from the change set.
  std::vector<std::string> _takenNames;
  // The server's copy was read (or written) since the connection last came back.
  bool _serverCopyKnown = false;
  bool _comparing = false;
  bool _compareAgain = false;

  UserDataManager* _records = nullptr;
  int64_t _recordsSerial = 0;
  int _cachedToken = 0;
  int _signInToken = 0;
  int _socketToken = 0;
  int _lostToken = 0;
  int _restoredToken = 0;
  int _pushToken = 0;
  // Coroutines check it after each wait: the component may be gone by then.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
