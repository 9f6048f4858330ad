// The single owner of the player record and the version record: load (or a first-run record),
// upgrades of older records, day changes, typed getters and setters that record the names of
// changed members for the save sync, and saves through the encrypted file store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/DropType.h"
#include "core/events/GameVoidEvent.h"
#include "core/record/UserData.h"
#include "core/app/VersionInfo.h"

namespace game {

// Main thread only. Reach it through Instance(); the record through userData() or the getters.
class UserDataManager {
 public:
  static constexpr std::string_view UserDataFile = "/GameData.dat";
  static constexpr std::string_view VersionDataFile = "/VersionData.dat";
  // Where the save files' password is read from.
  static constexpr std::string_view DesKeySetting = "save.password";

  // The manager, made on first use; it also lends the record to the text tables and to the
  // crash reports.
  static UserDataManager& Instance();
  // Forgets the manager (a fresh engine, in tests); the next Instance() makes a new one.
  static void Reset();
  // The manager when there is one; makes none.
  static UserDataManager* Existing() { return instance.get(); }

  // Both paths in the current persistent data folder; no record yet.
  UserDataManager();
  // Told apart from every other manager of the process (one at the same address included).
  int64_t serial() const { return serial_; }

  // The save files' password (a setting; never logged).
  static std::string DesKey();
  // The app's version text without its dots, as a number ("1.2.3" gives 123); 0 with an error
  // line when that is not a number.
  static int32_t GetVersionInt();

  // The record; loaded first when there is none yet. References stay valid across a later
  // Load, UpdateUserData or SetUserData: those write into the same record.
  UserData& userData();
  UserData& GetService() { return userData(); }
  // Replaces the record's contents, with no other step.
  void SetUserData(UserData data);

  // Reads the save file, or makes a first-run record, then stamps the login time, reads the
  // version file and saves with notification. Leftover temp files of interrupted saves are
  // removed first. A damaged save file (read whole, but it does not decrypt or decode) is
  // moved aside (renamed with a time stamp), reported, and replaced by a first-run record; an
  // unreadable version file is moved aside and replaced by version 0. A save file that cannot
  // be opened or read, or an empty save password, is no fresh start: the file stays as it is,
  // nothing is saved in this run, and the game quits with exit status 1 and the reason.
  void Load();
  // Stamps today's date into the record, seals it and hands it to the background writer;
  // with notification, raises UserDataCached. A failed write is logged on a later save and
  // the old file stays; the next save writes the newest record.
  void Save(bool notifyCacheUpdate);
  void SaveVersion();
  // Waits until every save handed to the writer is on disk (before a quit, a pause, a purchase
  // or a record replaced by a sign-in goes on). True when they were all written.
  bool WaitForSaves();
  // Why the start was refused (no saves are written), or empty.
  const std::string& startRefusal() const { return _startRefusal; }
  // Gives the file store its cipher from DesKey(); the argument is not used.
  void InitDesEncrypt(std::string_view key);
  void EnsureCipher();
  // Replaces the record's contents by a copy (the legacy social login), then runs the
  // friend list's new-day check. Does not save.
  void UpdateUserData(UserData data);

  // The change set: names of record members changed since the sync last took them. Direct
  // writes to the record reach it only through TrackChange. An empty name is ignored.
  void TrackChange(std::string_view fieldName);
  std::set<std::string> GetChanges() const { return _changedFields; }
  std::set<std::string> GetChangesAndClear();
  void ClearChanges() { _changedFields.clear(); }
  int32_t GetChangeCount() const { return static_cast<int32_t>(_changedFields.size()); }

  int32_t GetCoin() { return userData().coin; }
  int32_t GetScrollNum() { return userData().scrollNum; }
  int32_t GetLevel() { return userData().level; }
  int32_t GetStage() { return userData().stage; }
  int32_t GetBankNum() { return userData().BankNum; }
  bool GetIsBanking() { return userData().isBanking; }
  bool GetIsComboing() { return userData().isComboing; }
  std::string GetFinishTaskString() { return userData().finishTaskString; }
  std::string GetCurrDoTaskString() { return userData().currDoTaskString; }
  // TestConfig::startLevel in test mode, else the level.
  int32_t GetProgress();
  // The variant chosen for the castle item, -1 when none is saved.
  int32_t GetItemUnlockInfo(int32_t roomId, int32_t itemID);

  // Each writes one member and records its name; none saves. Sums saturate at the int32
  // limits rather than wrap.
  void SetLevel(int32_t v);
  void SetPreLevel(int32_t v);
  void SetExp(int32_t v);
  void AddExp(int32_t v);
  void SetMedal(int32_t v);
  void AddMedal(int32_t v);
  void SetCoin(int32_t v);
  void AddCoin(int32_t v);
  // Never below 0.
  void SubtractCoin(int32_t v);
  void SetBombNumber(int32_t v);
  void AddBombNumber(int32_t v);
  void SetRainBowBallNumber(int32_t v);
  void AddRainBowBallNumber(int32_t v);
  void SetDoubleBeesNumber(int32_t v);
  void AddDoubleBeesNumber(int32_t v);
  void SetMalletNumber(int32_t v);
  void AddMalletNumber(int32_t v);
  void SetMagicMalletNumber(int32_t v);
  void AddMagicMalletNumber(int32_t v);
  void SetGloveNumber(int32_t v);
  void AddGloveNumber(int32_t v);
  void SetLife(int32_t v);
  void AddLife(int32_t v);
  void SetLifeConsumeTime(int64_t v);
  void SetUnlimitedLife(bool b);
  void SetLifeRecoverTime(int64_t v);
  void SetUnlimitedLifeTM(int64_t v);
  void SetUnlimitedLifeStartTM(int64_t v);
  void SetUnlockRoomIds(int32_t v);
  void SetLastFinishTaskID(int32_t v);
  void SetLastFinishTaskStage(int32_t v);
  void SetMoneySpend(int32_t v);
  void AddMoneySpend(int32_t v);
  void SetLastBuyTime(int64_t v);
  void SetDailyBonuseLevel(int32_t v);
  void AddDailyBonusLevel(int32_t v);
  void UpdateDailyBonuseArray(std::vector<DropType> list);
  void SetLastLoginTime(int64_t v);
  void SetCastleName(std::string_view s);
  void SetCatName(std::string_view s);
  void SetIsCatUnlock(bool b);
  void SetTutorialProgress(int32_t v);
  void SetIsComboing(bool b);
  // Clamped to 0..12000.
  void SetBankNum(int32_t v);
  // Turning on clears isShowBankLastTime; turning off with more than 6999 coins in the bank
  // opens the piggy bank when the castle is on screen and nothing covers it.
  void SetIsBanking(bool isBanking);
  // Sets the variant of every matching entry, or appends one.
  void AddUnlockItemInfo(int32_t roomId, int32_t itemID, int32_t selectIndex);
  void CLearUnlockItemInfo();
  // Records UnlockRoomIDList even when the room was already there.
  void AddUnlockRoomInfo(int32_t roomId);
  // Record UnlockRoleIDList only when the list changed.
  void AddUnlockedRole(int32_t roleId);
  void RemoveUnlockedRole(int32_t roleId);
  // Sets or clears the booster's unlock flag. True only when it was locked and is now
  // unlocked, which opens the reward dialog with the booster. A type outside AreaBomb..Glove
  // changes and opens nothing and gives false.
  bool UnlockDrop(DropType type, bool unlock);

  // Each records its name and then saves with notification.
  void IncreaseLevel();
  void IncressScrollNum(int32_t n);
  // Only when enough scrolls are there; recorded and saved either way.
  void DecreaseScrollNum(int32_t n);
  void IncressStage();
  void SetStage(int32_t n);
  void SetFinishTaskString(std::string_view s);
  void SetCurrDoTaskString(std::string_view s);

  // Write the setting and mute or unmute the audio service; neither record nor save.
  void SetSoundEnabled(bool b);
  void SetMusicEnabled(bool b);

  std::string dataFilePath;
  std::string versionDataFilePath;
  // The version record; version 0 until a version file is read.
  VersionInfo versionData;
  // Raised by Save(true), on the saving thread.
  GameVoidEvent UserDataCached;

 private:
  // The first-run defaults, on a freshly constructed record.
  static void Init(UserData& record);
  static UserData NewRecord();
  // The steps of a load of an existing save, in their order.
  void UpdateAskLifeData(UserData& record);
  static void NewAddUserData(UserData& record);
  static void NewDayUpdateUserData(UserData& record);
  static void OldVersionDataAdaption(UserData& record);
  static void AdjustTutorialData(UserData& record);
  // The save file's record; throws when it cannot be read or holds something else.
  UserData ReadRecord() const;
  void LoadVersion();
  // Logs, reports and moves the save aside, then starts over with a first-run record.
  void StartOverAfter(const std::string& failure);
  // The save cannot be used and must not be replaced: logs the reason, keeps a first-run
  // record in memory only, and quits with exit status 1.
  void RefuseStart(const std::string& reason);
  // Writes into the current record, so references to it stay valid.
  void SetRecord(UserData record);
  // Tells the fresh-record listener.
  static void MarkFirstGame();

  static const UserData* LoadedRecord();

  // Writes a member of the record and records its name.
  template <class M, class V>
  void Write(M UserData::*member, V&& value, std::string_view name) {
    userData().*member = std::forward<V>(value);
    TrackChange(name);
  }

  std::unique_ptr<UserData> _userData;
  int64_t serial_ = ++lastSerial;
  std::set<std::string> _changedFields;
  std::string _startRefusal;

  static inline std::unique_ptr<UserDataManager> instance;
  static inline int64_t lastSerial = 0;
};

}  // namespace game
