// Loading, upgrading, changing and saving the player record.
#include "core/record/UserDataManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "core/app/AppServices.h"
#include "core/assets/AudioManager.h"
#include "core/hooks/CastleScreen.h"
#include "core/record/DayStamp.h"
#include "core/log/DebugUtils.h"
#include "core/hooks/DialogOpener.h"
#include "core/record/FileIOHelper.h"
#include "core/config/GeneralConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LanguageRecordAccess.h"
#include "core/log/LogManager.h"
#include "core/log/LogTags.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/SceneTransManager.h"
#include "core/hooks/StoryState.h"
#include "core/config/SystemConfig.h"
#include "core/config/TestConfig.h"
#include "core/record/UnlimitedLifeUtility.h"
#include "engine/system/Application.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/Debug.h"
#include "engine/system/Settings.h"
#include "engine/loop/WallClock.h"
#include "savefile/StoreError.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Owns the single in-memory player record and carries it between the encrypted save file and the
// rest of the game. The first call to userData() loads the file, brings an older record up to date
// and queues a fresh save; after that, code reads the record directly and changes it through
// setters, which hand a member, a value and the field's name to Write. Names given to TrackChange
// gather in a set until GetChangesAndClear() takes them. Save() queues a background write, which
// WaitForSaves() waits for. Once a start is refused, _startRefusal blocks both save methods, so
// the files on disk stay as they were.
constexpr std::string_view kDataStorage = "DataStorage";
constexpr std::string_view kVersionDataStorage = "VersionDataStorage";
constexpr int kRoleSlots = 5;
constexpr int kDayPassEvents = 9;
constexpr int32_t kBankMax = 12000;

// What the text tables read and write of the record.
class RecordLanguageAccess final : public LanguageRecordAccess {
 public:
  // Each access goes through userData(), so asking for the language before anything else has
  // touched the record triggers the full load.
  engine::SystemLanguage language() const override { return Record().language; }
  // The language is not part of the change set.
  void SetLanguage(engine::SystemLanguage language) override { Record().language = language; }
  std::string catName() const override { return Record().catName; }
  std::string castleName() const override { return Record().castleName; }
  void SaveWithNotification() override { UserDataManager::Instance().Save(true); }

 private:
  static UserData& Record() { return UserDataManager::Instance().userData(); }
};

// Clamps instead of wrapping: 3000000000 becomes 2147483647, so a huge total cannot turn negative.
int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// One operand is widened before adding, so the sum is exact before it is clamped: 2147483647 + 1
// stays 2147483647. A negative b subtracts with no floor at zero: 5 and -8 give -3.
int32_t Sum(int32_t a, int32_t b) { return Saturated(int64_t{a} + b); }

// Whole seconds from ticks, halves to the even neighbour.
int64_t RoundedSeconds(int64_t ticks) {
  // Division truncates toward zero, so a negative remainder is shifted up to make this a floor
  // before rounding. With 10 ticks per second, 25 gives 2, 35 gives 4, and -25 first becomes -3
  // with rest 5, then -2.
  const int64_t perSecond = SystemConfig::TickToSecnd;
  int64_t seconds = ticks / perSecond;
  int64_t rest = ticks % perSecond;
  if (rest < 0) {
    rest += perSecond;
    seconds -= 1;
  }
  const int64_t half = perSecond / 2;
  // Tests for odd with != 0 because the remainder of a negative odd number is -1, not 1.
  if (rest > half || (rest == half && seconds % 2 != 0)) seconds += 1;
  return seconds;
}

// Compares for difference, not for later, so a clock set back also counts as a new day. The stamp
// is renewed by Save(), so this has to be asked before saving; afterwards it answers false for the
// rest of the day.
bool IsNewDay(const UserData& record) {
  const DayStamp today = DayStamp::Today();
  return record.SaveYear != today.year || record.SaveMonth != today.month || record.SaveDate != today.day;
}

void StampToday(UserData& record) {
  // Read once for all three parts, so a call at midnight cannot mix the day of one date with the
  // month of another.
  const DayStamp today = DayStamp::Today();
  record.SaveDate = today.day;
  record.SaveMonth = today.month;
  record.SaveYear = today.year;
}

bool FileExists(const std::string& path) {
  // The error_code overload keeps a file system error from throwing; a check that fails gives
  // false, just like an absent file.
  std::error_code ec;
  return fs::exists(path, ec);
}

// Renames a damaged file beside itself as "<name>.<local time>.corrupt", so the player's data
// is never thrown away; a failed rename is logged and the file left where it is.
void MoveAside(const std::string& path, std::string_view tag) {
  if (!FileExists(path)) return;
  const std::string stamp = engine::WallClock::Format(engine::WallClock::LocalTicks(), "yyyyMMdd-HHmmss");
  std::string target = path + "." + stamp + ".corrupt";
  // The stamp is only precise to the second, so a second damaged file within that second would get
  // the same name. A number is then added, as in "-1.corrupt", because a rename may replace an
  // existing target.
  for (int n = 1; FileExists(target); ++n) {
    target = path + "." + stamp + "-" + std::to_string(n) + ".corrupt";
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    engine::Debug::LogWarning("Failed to move aside corrupted file: " + ec.message());
    return;
  }
  LogManager::Warning(tag, "Moved the unreadable file aside to " + target);
}

// The flag and member name of a booster, or null outside AreaBomb..Glove.
bool* UnlockFlag(UserData& record, DropType type, std::string_view& name) {
  // The name is set only when a flag is returned. It must equal the member's name in
  // UserDataFields, since the caller passes it to TrackChange. The pointer leads into the given
  // record and lives no longer than it.
  switch (type) {
    case DropType::AreaBomb:
      name = "UnlockAreaBomb";
      return &record.UnlockAreaBomb;
    case DropType::ColorBomb:
      name = "UnlockColorBomb";
      return &record.UnlockColorBomb;
    case DropType::DoubleBee:
      name = "UnlockDoubleBee";
      return &record.UnlockDoubleBee;
    case DropType::Spoon:
      name = "UnlockSpoon";
      return &record.UnlockSpoon;
    case DropType::Hammer:
      name = "UnlockHammar";
      return &record.UnlockHammar;
    case DropType::Glove:
      name = "UnlockGlove";
      return &record.UnlockGlove;
    case DropType::None:
      break;
  }
  return nullptr;
}

}  // namespace

UserDataManager& UserDataManager::Instance() {
  // Creating the manager does not load the record. The hooks for the text tables and the debug log
  // are set here, after the instance exists, and again when a new instance follows a Reset().
  if (!instance) {
    instance = std::make_unique<UserDataManager>();
    LanguageConfig::SetRecordAccess(std::make_unique<RecordLanguageAccess>());
    DebugUtils::SetPlayerRecordSource(&UserDataManager::LoadedRecord);
  }
  return *instance;
}

void UserDataManager::Reset() {
  // Queued writes are finished before the manager goes away. No save is started here, so changes
  // made since the last Save() are dropped with the record.
  if (instance) instance->WaitForSaves();
  instance.reset();
}

// Unlike userData(), this never triggers a load and gives null when there is no record yet, so
// logging code can ask at any time, even in the middle of a load.
const UserData* UserDataManager::LoadedRecord() { return instance ? instance->_userData.get() : nullptr; }

UserDataManager::UserDataManager()
    : dataFilePath(engine::Application::persistentDataPath() + std::string(UserDataFile)),
      versionDataFilePath(engine::Application::persistentDataPath() + std::string(VersionDataFile)),
      versionData{0} {}

// An empty result stands for both a missing and an empty setting, and the log says which. Callers
// must take it as "no cipher" and write nothing.
std::string UserDataManager::DesKey() {
  auto key = engine::Settings::Get(DesKeySetting);
  if (key && !key->empty()) return std::move(*key);
  engine::Debug::LogError("UserDataManager: the setting \"" + std::string(DesKeySetting) + "\" is " +
                          (key ? "empty" : "missing"));
  return {};
}

int32_t UserDataManager::GetVersionInt() {
  const std::string version = engine::Application::version();
  std::string digits;
  // Dots are dropped and the rest is read as one number: "1.2.3" becomes 123. The whole text must
  // be used up, so "1.2b" is logged and gives 0, as does a number too large for 32 bits.
  std::remove_copy(version.begin(), version.end(), std::back_inserter(digits), '.');
  int32_t value = 0;
  const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || rest != digits.data() + digits.size()) {
    engine::Debug::LogError("UserDataManager: the app version \"" + version + "\" is not a number");
    return 0;
  }
  return value;
}

UserData& UserDataManager::userData() {
  // Load() leaves a record in place on every path, even when it refuses to start, so the
  // dereference below is valid.
  if (!_userData) Load();
  return *_userData;
}

// Replaces the whole record without tracking any field as changed and without saving; a caller who
// wants either must do it afterwards.
void UserDataManager::SetUserData(UserData data) { SetRecord(std::move(data)); }

void UserDataManager::SetRecord(UserData record) {
  // An existing record is assigned in place rather than reallocated, so references from userData()
  // and the pointer from LoadedRecord() stay valid. References to elements of its lists do not.
  if (_userData) {
    *_userData = std::move(record);
  } else {
    _userData = std::make_unique<UserData>(std::move(record));
  }
}

// Sets up the cipher first, then ends in one of three ways: the stored record brought up to date,
// a new record when the file is absent or damaged, or a refused start that leaves the file alone.
// Only the first two reach the save at the end.
void UserDataManager::Load() {
  LogManager::Debug(LogTags::IO, "User data file path: " + dataFilePath);
  LogManager::Debug(LogTags::IO, "User version data file path: " + versionDataFilePath);
  const std::string key = engine::Settings::Get(DesKeySetting).value_or("");  // said below when empty
  if (key.empty()) {
    // Without a password no save can be read, and one written would be readable by anyone.
    RefuseStart("the setting \"" + std::string(DesKeySetting) +
                "\" is empty or missing; set it in the settings file or the environment (" +
                engine::Settings::EnvironmentName(DesKeySetting) + ")");
    return;
  }
  FileIOHelper::Instance().InitDesEnc(key);
  FileIOHelper::Instance().Flush();  // our own saves still waiting are not leftovers
  for (const std::string* file : {&dataFilePath, &versionDataFilePath}) {
    if (const int removed = engine::AtomicFile::RemoveStaleTemporaries(*file))
      LogManager::Warning(kDataStorage, "Removed " + std::to_string(removed) + " temp file(s) of interrupted saves of " + *file);
  }

  // An absent file is a first run, not a failure, and goes straight to a new record.
  if (FileExists(dataFilePath)) {
    std::optional<std::string> unreadable;
    try {
      LogManager::Debug(kDataStorage, "User Data Exists");
      SetRecord(ReadRecord());
      UserData& record = *_userData;
      // The order matters. Both daily steps compare the stored day stamp, which none of these
      // steps renews, so each sees the same answer; Save() at the end moves the stamp on.
      // NewAddUserData must come before OldVersionDataAdaption, because it fills an empty
      // nowVersion with the running version, and a record without one is then not taken for an
      // upgrade that would overwrite lastVersion with an empty text.
      UpdateAskLifeData(record);
      NewAddUserData(record);
      NewDayUpdateUserData(record);
      OldVersionDataAdaption(record);
      UnlimitedLifeUtility::EnforceExpiry(&record);
      // Counts loads of a stored record only: a new record starts at 0 and reaches 1 the next time
      // it is loaded.
      record.sessionCount += 1;
    } catch (const store::StoreError& e) {
      // Only a file read whole that fails to decrypt or decode is damage.
      if (e.Kind() == store::StoreErrorKind::Io) {
        unreadable = e.what();
      } else {
        StartOverAfter(e.what());
      }
    } catch (const std::exception& e) {
      // Covers everything else thrown in the block, the upgrade steps included, so an exception
      // there also moves the file aside and starts over.
      StartOverAfter(e.what());
    }
    if (unreadable) {
      RefuseStart("the save file could not be read (" + *unreadable + "); it is left as it is");
      return;
    }
  } else {
    LogManager::Debug(kDataStorage, "User Data Not Exists");
    // The record is put in place before the listener is told, so a listener that calls userData()
    // gets this record instead of starting another load.
    SetRecord(NewRecord());
    MarkFirstGame();
  }

  // Unix time from the UTC clock, rounded to whole seconds. It is set for loaded and new records
  // alike and written directly, so it does not enter the change set.
  _userData->LastLoginTime = RoundedSeconds(engine::WallClock::UtcTicks() - engine::WallClock::kUnixEpochTicks);
  LoadVersion();
  AdjustTutorialData(*_userData);
  // Stores the upgraded or new record at once, renews the day stamp, and tells the listeners of
  // UserDataCached.
  Save(true);
}

UserData UserDataManager::ReadRecord() const {
  const store::NrbfObjectPtr root = FileIOHelper::Instance().ReadFile(dataFilePath);
  // The type is checked before decoding, so a readable file holding some other object, or nothing,
  // is reported as a format error. Load() then treats it as damage.
  if (!root || !store::NrbfIs<UserData>(*root)) {
    throw store::StoreError(store::StoreErrorKind::Format,
                            "the save file holds " + (root ? root->Schema().Name() : std::string("nothing")) +
                                ", not a player record");
  }
  return store::NrbfDecode<UserData>(*root);
}

void UserDataManager::StartOverAfter(const std::string& failure) {
  const std::string line = "Failed to load user data: " + failure;
  engine::Debug::LogError(line);
  LogManager::Error(kDataStorage, line);
  // The services may not exist yet this early, in which case the failure is only logged.
  if (AppServices* services = AppServices::Instance()) {
    services->SendErrorEvent(analytics::Severity::Critical, "err_failed_load_user_data", {{"error", failure}});
  }
  // Has to happen before Load() reaches its save, which writes the new record to this same path.
  MoveAside(dataFilePath, kDataStorage);
  SetRecord(NewRecord());
  MarkFirstGame();
}

void UserDataManager::RefuseStart(const std::string& reason) {
  // Set before anything else, so that any Save() made until the quit takes effect stops early. An
  // empty text means "not refused", so the reason must never be empty.
  _startRefusal = reason;
  const std::string line = "The game cannot start: " + reason;
  engine::Debug::LogError(line);
  LogManager::Error(kDataStorage, line);
  SetRecord(NewRecord());  // for what runs until the quit lands; never saved
  engine::Application::Quit(1);
}

void UserDataManager::LoadVersion() {
  // No file simply means version 0, with nothing to move aside.
  if (!FileExists(versionDataFilePath)) {
    versionData = VersionInfo{0};
    LogManager::Debug(kVersionDataStorage, "User Version Data Not Exists");
    return;
  }
  LogManager::Debug(kDataStorage, "User Version Data Exists");
  try {
    const store::NrbfObjectPtr root = FileIOHelper::Instance().ReadFile(versionDataFilePath);
    if (!root || !store::NrbfIs<VersionInfo>(*root)) {
      throw store::StoreError(store::StoreErrorKind::Format,
                              "the version file holds " + (root ? root->Schema().Name() : std::string("nothing")) +
                                  ", not a version record");
    }
    versionData = store::NrbfDecode<VersionInfo>(*root);
  } catch (const std::exception& e) {
    const std::string line = std::string("Failed to load user version data: ") + e.what();
    engine::Debug::LogError(line);
    LogManager::Error(kVersionDataStorage, line);
    MoveAside(versionDataFilePath, kVersionDataStorage);
    versionData = VersionInfo{0};
  }
}

// Has to be set before the first load to hear of a first run. It replaces the previous listener,
// and an empty function turns the call off.
void UserDataManager::SetFreshRecordListener(std::function<void()> listener) {
  freshRecordListener = std::move(listener);
}

void UserDataManager::MarkFirstGame() {
  // Runs for an absent or damaged save, but not for the stand-by record that RefuseStart()
  // creates.
  if (freshRecordListener) freshRecordListener();
}

UserData UserDataManager::NewRecord() {
  UserData record;
  record.language = engine::SystemLanguage::Unknown;
  Init(record);
  return record;
}

// Meant for a newly constructed record: members not named here, such as videoLeft or SaleTM, keep
// whatever value they already have.
void UserDataManager::Init(UserData& r) {
  // isNewData() looks for 100 coins, level 1 and no scrolls, so changing this amount, the level or
  // scrollNum also changes whether a fresh record counts as new.
  r.coin = GeneralConfig::InitialCoinNum;
  r.life = 5;
  r.level = 1;
  r.preLevel = 0;
  r.lifeConsumeTime = -1;
  r.lifeRecoverTime = -1;
  r.unlimitedLifeTM = -1;
  r.unlimitedLifeStartTM = -1;
  r.soundEnabled = true;
  r.musicEnabled = true;
  r.notificationEnabled = true;
  r.firstEnterGame = true;
  r.exp = 0;
  r.medal = 0;
  r.sessionCount = 0;
  r.isDownloadAB = false;
  r.sentGiftFriendIds.clear();
  r.unlockItemInfo.clear();
  r.unlockRoomIds = 1;
  r.scrollNum = 0;
  r.stage = 1;
  r.finishTaskString.clear();
  r.currDoTaskString.clear();
  r.castleName.clear();
  r.catName.clear();
  r.avatarId.clear();
  r.facebookId.clear();
  r.rateVersion.clear();
  r.FirstDownloadVersion.clear();
  r.lastVersion.clear();
  r.PreGetDailyBonusTime2.clear();
  r.unlimitedLife = false;
  r.language = engine::SystemLanguage::Unknown;  // Persian
  r.tutorialProgress = 1;
  r.isCatUnlock = false;
  r.bombNumber = 0;
  r.rainBowBallNumber = 0;
  r.doubleBeesNumber = 0;
  r.malletNumber = 0;
  r.magicMalletNumber = 0;
  r.gloveNumber = 0;
  r.watchVideoTime = 0;
  // Stamps a new record as today's, so the daily resets do not treat it as left over from another
  // day.
  StampToday(r);
  r.DailyBonuseLevel = 0;
  r.LastFinishTaskID = 0;
  // Starts at 1 because NewAddUserData() reads 0 as a missing value and turns it into 1.
  r.LastFinishTaskStage = 1;
  r.DailyBonuseArray.clear();
  r.HasBeenAskForLiftFriendList.clear();
  r.UnlockRoomIDList.clear();
  r.DayPassLevelSend.clear();
  r.boosterTutorialShow.clear();
  r.UnlockRoleIDList = {1};
  r.boosterPurchaseData.fill(0);
  r.cameraSavePositioin = PositionInfo{78.1f, 73.3f, -102.5f};
  r.roleSavePosition.clear();
  r.roleSaveRotation.clear();
  r.ShowMagicBook = false;
  r.UnlockAreaBomb = false;
  r.UnlockDoubleBee = false;
  r.UnlockColorBomb = false;
  r.UnlockSpoon = false;
  r.UnlockHammar = false;
  r.UnlockGlove = false;
  r.currentVersion = GetVersionInt();
  // Local time counted from year 1 and cut to whole seconds, so it cannot be compared directly
  // with LastLoginTime, which is UTC counted from 1970 and rounded.
  r.FirstDownloadTime = engine::WallClock::LocalTicks() / SystemConfig::TickToSecnd;
  r.nowVersion = engine::Application::version();
  r.SalePackID = 1;
  r.BankNum = 0;
  // The lists get their full length with empty slots. Length is what tells them from a missing
  // list: NewAddUserData() refills the two role lists and DayPassLevelSend only when they have no
  // elements.
  r.roleSavePosition.assign(kRoleSlots, PositionInfo{});
  r.roleSaveRotation.assign(kRoleSlots, RotationInfo{});
  r.boosterTutorialShow.assign(3, false);
  r.DayPassLevelSend.assign(kDayPassEvents, false);
}

void UserDataManager::UpdateAskLifeData(UserData& record) {
  // Clears the list on the first load of a day and tells listeners. UpdateUserData() runs it as
  // well, so a record handed in from elsewhere is judged by its own stamp.
  if (!IsNewDay(record)) return;
  record.sentGiftFriendIds.clear();
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::RefreshAskCD);
}

void UserDataManager::NewAddUserData(UserData& r) {
  // The file store reads a missing or null list as empty; no record of this game has these
  // lists empty.
  if (r.roleSaveRotation.empty()) r.roleSaveRotation.assign(kRoleSlots, RotationInfo{});
  if (r.roleSavePosition.empty()) r.roleSavePosition.assign(kRoleSlots, PositionInfo{});
  if (r.LastFinishTaskStage == 0) r.LastFinishTaskStage = 1;
  if (r.DayPassLevelSend.empty()) r.DayPassLevelSend.assign(kDayPassEvents, false);
  // A member absent from an older file reads as 0, while "not set" is -1, so 0 is translated.
  if (r.FirstDownloadTime == 0) r.FirstDownloadTime = -1;
  if (r.nowVersion.empty()) r.nowVersion = engine::Application::version();
}

void UserDataManager::NewDayUpdateUserData(UserData& record) {
  if (!IsNewDay(record)) return;
  record.watchVideoTime = 0;
  record.watchVideoTimeTodayInGameWin = 0;
}

void UserDataManager::OldVersionDataAdaption(UserData& record) {
  const std::string version = engine::Application::version();
  // Any difference counts, a step back included. With "1.0" stored and "1.1" running, lastVersion
  // becomes "1.0" and nowVersion "1.1"; on the next load they match and lastVersion is kept.
  if (record.nowVersion == version) return;
  record.lastVersion = record.nowVersion;
  record.nowVersion = version;
}

void UserDataManager::AdjustTutorialData(UserData& record) {
  // Steps 4 and 5 go back to 3 at every load, while 2 and 6 stay as they are.
  if (record.tutorialProgress >= 3 && record.tutorialProgress <= 5) record.tutorialProgress = 3;
}

void UserDataManager::Save(bool notifyCacheUpdate) {
  // May load the record first, and that load ends in a save of its own.
  UserData& record = userData();
  // Done before the write so the file carries the day of its last save, which the next load
  // compares with its own day.
  StampToday(record);
  if (!_startRefusal.empty()) {
    LogManager::Warning(kDataStorage, "Not saved: " + _startRefusal);
    return;
  }
  EnsureCipher();
  if (!FileIOHelper::Instance().HasCipher()) return;  // DesKey() has said why
  // Only queues the write, so returning does not mean the file is on disk; WaitForSaves() is for
  // that. Listeners are notified only when this point is reached, not when saving was refused or
  // there is no cipher.
  FileIOHelper::Instance().SaveFileInBackground(dataFilePath, record);
  if (notifyCacheUpdate) UserDataCached.Invoke();
}

void UserDataManager::SaveVersion() {
  if (!_startRefusal.empty()) return;
  EnsureCipher();
  if (!FileIOHelper::Instance().HasCipher()) return;
  FileIOHelper::Instance().SaveFileInBackground(versionDataFilePath, versionData);
}

bool UserDataManager::WaitForSaves() { return FileIOHelper::Instance().Flush(); }

// A record handed in before any load (a server copy, a test) must still be written encrypted.
void UserDataManager::EnsureCipher() {
  // A cipher that Load() has already set is kept; the setting is read again only when there is
  // none.
  if (!FileIOHelper::Instance().HasCipher()) InitDesEncrypt(DesKey());
}

// An empty password gives no cipher: nothing is written with an all-'0' key.
void UserDataManager::InitDesEncrypt(std::string_view /*key*/) {
  const std::string key = DesKey();
  if (!key.empty()) FileIOHelper::Instance().InitDesEnc(key);
}

void UserDataManager::UpdateUserData(UserData data) {
  // The incoming record gets just the daily gift reset, not the upgrade steps of Load(), and is
  // neither saved nor tracked here.
  SetRecord(std::move(data));
  UpdateAskLifeData(*_userData);
}

void UserDataManager::TrackChange(std::string_view fieldName) {
  if (fieldName.empty()) return;
  // A set, so a field changed ten times is listed once. Only the name is kept; whoever sends the
  // change reads the current value from the record.
  _changedFields.emplace(fieldName);
}

std::set<std::string> UserDataManager::GetChangesAndClear() {
  std::set<std::string> changes;
  // Swapping hands over the names and leaves the set empty for the next round. A caller whose
  // sending fails must track the names again, as they are no longer held here.
  changes.swap(_changedFields);
  return changes;
}

// In test mode the record is not consulted, so this call does not load it either.
int32_t UserDataManager::GetProgress() { return TestConfig::active ? TestConfig::startLevel : userData().level; }

int32_t UserDataManager::GetItemUnlockInfo(int32_t roomId, int32_t itemID) {
  for (const ItemUnlockInfo& info : userData().unlockItemInfo) {
    if (info.roomID == roomId && info.itemID == itemID) return info.selectIndex;
  }
  // Marks a pair of room and item with no entry, so -1 should not be stored as a real selectIndex.
  return -1;
}

// The text given to Write in these setters has to match the member's name in UserDataFields letter
// for letter. The Set methods store the value as given, SetBankNum aside, while the Add methods go
// through Sum and stop at the 32-bit limits.
void UserDataManager::SetLevel(int32_t v) { Write(&UserData::level, v, "level"); }
void UserDataManager::SetPreLevel(int32_t v) { Write(&UserData::preLevel, v, "preLevel"); }
void UserDataManager::SetExp(int32_t v) { Write(&UserData::exp, v, "exp"); }
void UserDataManager::AddExp(int32_t v) { Write(&UserData::exp, Sum(userData().exp, v), "exp"); }
void UserDataManager::SetMedal(int32_t v) { Write(&UserData::medal, v, "medal"); }
void UserDataManager::AddMedal(int32_t v) { Write(&UserData::medal, Sum(userData().medal, v), "medal"); }
void UserDataManager::SetCoin(int32_t v) { Write(&UserData::coin, v, "coin"); }
void UserDataManager::AddCoin(int32_t v) { Write(&UserData::coin, Sum(userData().coin, v), "coin"); }
void UserDataManager::SubtractCoin(int32_t v) {
  // Stops at zero where the Add methods would go negative: 30 coins less 50 gives 0. A negative v
  // adds coins, which is why the upper limit is applied too.
  Write(&UserData::coin, Saturated(std::max<int64_t>(0, int64_t{userData().coin} - v)), "coin");
}
void UserDataManager::SetBombNumber(int32_t v) { Write(&UserData::bombNumber, v, "bombNumber"); }
void UserDataManager::AddBombNumber(int32_t v) {
  Write(&UserData::bombNumber, Sum(userData().bombNumber, v), "bombNumber");
}
void UserDataManager::SetRainBowBallNumber(int32_t v) { Write(&UserData::rainBowBallNumber, v, "rainBowBallNumber"); }
void UserDataManager::AddRainBowBallNumber(int32_t v) {
  Write(&UserData::rainBowBallNumber, Sum(userData().rainBowBallNumber, v), "rainBowBallNumber");
}
void UserDataManager::SetDoubleBeesNumber(int32_t v) { Write(&UserData::doubleBeesNumber, v, "doubleBeesNumber"); }
void UserDataManager::AddDoubleBeesNumber(int32_t v) {
  Write(&UserData::doubleBeesNumber, Sum(userData().doubleBeesNumber, v), "doubleBeesNumber");
}
void UserDataManager::SetMalletNumber(int32_t v) { Write(&UserData::malletNumber, v, "malletNumber"); }
void UserDataManager::AddMalletNumber(int32_t v) {
  Write(&UserData::malletNumber, Sum(userData().malletNumber, v), "malletNumber");
}
void UserDataManager::SetMagicMalletNumber(int32_t v) { Write(&UserData::magicMalletNumber, v, "magicMalletNumber"); }
void UserDataManager::AddMagicMalletNumber(int32_t v) {
  Write(&UserData::magicMalletNumber, Sum(userData().magicMalletNumber, v), "magicMalletNumber");
}
void UserDataManager::SetGloveNumber(int32_t v) { Write(&UserData::gloveNumber, v, "gloveNumber"); }
void UserDataManager::AddGloveNumber(int32_t v) {
  Write(&UserData::gloveNumber, Sum(userData().gloveNumber, v), "gloveNumber");
}
void UserDataManager::SetLife(int32_t v) { Write(&UserData::life, v, "life"); }
void UserDataManager::AddLife(int32_t v) { Write(&UserData::life, Sum(userData().life, v), "life"); }
void UserDataManager::SetLifeConsumeTime(int64_t v) { Write(&UserData::lifeConsumeTime, v, "lifeConsumeTime"); }
void UserDataManager::SetUnlimitedLife(bool b) { Write(&UserData::unlimitedLife, b, "unlimitedLife"); }
void UserDataManager::SetLifeRecoverTime(int64_t v) { Write(&UserData::lifeRecoverTime, v, "lifeRecoverTime"); }
void UserDataManager::SetUnlimitedLifeTM(int64_t v) { Write(&UserData::unlimitedLifeTM, v, "unlimitedLifeTM"); }
void UserDataManager::SetUnlimitedLifeStartTM(int64_t v) {
  Write(&UserData::unlimitedLifeStartTM, v, "unlimitedLifeStartTM");
}
void UserDataManager::SetUnlockRoomIds(int32_t v) { Write(&UserData::unlockRoomIds, v, "unlockRoomIds"); }
void UserDataManager::SetLastFinishTaskID(int32_t v) { Write(&UserData::LastFinishTaskID, v, "LastFinishTaskID"); }
void UserDataManager::SetLastFinishTaskStage(int32_t v) {
  Write(&UserData::LastFinishTaskStage, v, "LastFinishTaskStage");
}
void UserDataManager::SetMoneySpend(int32_t v) { Write(&UserData::moneySpend, v, "moneySpend"); }
void UserDataManager::AddMoneySpend(int32_t v) {
  Write(&UserData::moneySpend, Sum(userData().moneySpend, v), "moneySpend");
}
void UserDataManager::SetLastBuyTime(int64_t v) { Write(&UserData::LastBuyTime, v, "LastBuyTime"); }
void UserDataManager::SetDailyBonuseLevel(int32_t v) { Write(&UserData::DailyBonuseLevel, v, "DailyBonuseLevel"); }
void UserDataManager::AddDailyBonusLevel(int32_t v) {
  Write(&UserData::DailyBonuseLevel, Sum(userData().DailyBonuseLevel, v), "DailyBonuseLevel");
}
void UserDataManager::UpdateDailyBonuseArray(std::vector<DropType> list) {
  Write(&UserData::DailyBonuseArray, std::move(list), "DailyBonuseArray");
}
void UserDataManager::SetLastLoginTime(int64_t v) { Write(&UserData::LastLoginTime, v, "LastLoginTime"); }
void UserDataManager::SetCastleName(std::string_view s) { Write(&UserData::castleName, std::string(s), "castleName"); }
void UserDataManager::SetCatName(std::string_view s) { Write(&UserData::catName, std::string(s), "catName"); }
void UserDataManager::SetIsCatUnlock(bool b) { Write(&UserData::isCatUnlock, b, "isCatUnlock"); }
void UserDataManager::SetTutorialProgress(int32_t v) { Write(&UserData::tutorialProgress, v, "tutorialProgress"); }
void UserDataManager::SetIsComboing(bool b) { Write(&UserData::isComboing, b, "isComboing"); }
// Keeps the amount between 0 and kBankMax: 12500 is stored as 12000 and -5 as 0.
void UserDataManager::SetBankNum(int32_t v) { Write(&UserData::BankNum, std::clamp(v, 0, kBankMax), "BankNum"); }

void UserDataManager::SetIsBanking(bool isBanking) {
  UserData& record = userData();
  // Only a change from off to on clears this flag; setting true again leaves it alone.
  if (isBanking && !record.isBanking) {
    Write(&UserData::isShowBankLastTime, false, "isShowBankLastTime");
  } else if (!isBanking && record.isBanking) {
    DialogOpener* dialogs = DialogOpener::Instance();
    const SceneTransManager* scenes = SceneTransManager::Instance();
    const bool stepFinished = StoryState::StepFinished();
    // Without a scene manager no switch can be under way, so null counts as not switching.
    const bool switching = scenes != nullptr && scenes->isReadySwitch;
    // Going from on to off offers the bank dialog from 7000 upward, and only while the castle
    // screen is up with nothing masking it, no other dialog showing, the story step finished and
    // no scene switch pending. If one condition fails, the dialog is skipped, not postponed.
    if (record.BankNum > 6999 && CastleScreen::Instance() != nullptr && dialogs != nullptr &&
        !dialogs->IsDialogShowing() && stepFinished && !GlobalVariables::IsMaskCastleUI &&
        !GlobalVariables::IsMaskDialog && !switching) {
      dialogs->OpenBankDlg(0, false, DialogType::None);
    }
  }
  // Written last because both branches compare the new value with the old one; the dialog
  // therefore opens while the record still says banking is on.
  Write(&UserData::isBanking, isBanking, "isBanking");
}

void UserDataManager::AddUnlockItemInfo(int32_t roomId, int32_t itemID, int32_t selectIndex) {
  bool matched = false;
  // Does not stop at the first match, so if a loaded list holds the same pair twice, both entries
  // get the new index and GetItemUnlockInfo(), which returns the first, agrees with the rest.
  for (ItemUnlockInfo& info : userData().unlockItemInfo) {
    if (info.roomID == roomId && info.itemID == itemID) {
      info.selectIndex = selectIndex;
      matched = true;
    }
  }
  if (!matched) userData().unlockItemInfo.push_back(ItemUnlockInfo{roomId, itemID, selectIndex});
  TrackChange("unlockItemInfo");
}

void UserDataManager::CLearUnlockItemInfo() {
  userData().unlockItemInfo.clear();
  TrackChange("unlockItemInfo");
}

void UserDataManager::AddUnlockRoomInfo(int32_t roomId) {
  std::vector<int32_t>& rooms = userData().UnlockRoomIDList;
  if (std::find(rooms.begin(), rooms.end(), roomId) == rooms.end()) rooms.push_back(roomId);
  // Tracked even when the room was already listed, unlike AddUnlockedRole(), which returns early
  // and reports nothing.
  TrackChange("UnlockRoomIDList");
}

void UserDataManager::AddUnlockedRole(int32_t roleId) {
  std::vector<int32_t>& roles = userData().UnlockRoleIDList;
  if (std::find(roles.begin(), roles.end(), roleId) != roles.end()) return;
  roles.push_back(roleId);
  TrackChange("UnlockRoleIDList");
}

void UserDataManager::RemoveUnlockedRole(int32_t roleId) {
  std::vector<int32_t>& roles = userData().UnlockRoleIDList;
  const auto found = std::find(roles.begin(), roles.end(), roleId);
  if (found == roles.end()) return;
  // Removes one entry, which is enough as long as AddUnlockedRole() keeps the ids unique.
  roles.erase(found);
  TrackChange("UnlockRoleIDList");
}

bool UserDataManager::UnlockDrop(DropType type, bool unlock) {
  std::string_view name;
  bool* flag = UnlockFlag(userData(), type, name);
  if (flag == nullptr) {
    engine::Debug::LogError("UnlockDrop: " + std::to_string(static_cast<int32_t>(type)) +
                            " is not a booster (1 to 6); nothing unlocked");
    return false;
  }
  // The old state is kept because the reward dialog and the result depend on the change from
  // locked to unlocked. Locking a booster, or unlocking it twice, still writes and tracks the flag
  // but returns false.
  const bool wasUnlocked = *flag;
  *flag = unlock;
  TrackChange(name);
  if (!unlock || wasUnlocked) return false;
  if (DialogOpener* dialogs = DialogOpener::Instance()) {
    dialogs->OpenGetRewardDlg(0, type, DialogType::None);
  }
  return true;
}

void UserDataManager::IncreaseLevel() {
  // In test mode the level rises only with levelPlus set; the field is tracked and the record
  // saved in either case.
  if (!TestConfig::active || TestConfig::levelPlus) userData().level = Sum(userData().level, 1);
  TrackChange("level");
  Save(true);
}

void UserDataManager::IncressScrollNum(int32_t n) {
  Write(&UserData::scrollNum, Sum(userData().scrollNum, n), "scrollNum");
  Save(true);
}

void UserDataManager::DecreaseScrollNum(int32_t n) {
  const int64_t left = int64_t{userData().scrollNum} - n;
  // A request for more than is there takes nothing, instead of stopping at zero as coins do: 3
  // scrolls less 5 stay 3, and 3 less 3 give 0. The caller is not told, so it has to check the
  // count beforehand.
  if (left >= 0) userData().scrollNum = Saturated(left);
  TrackChange("scrollNum");
  Save(true);
}

void UserDataManager::IncressStage() {
  Write(&UserData::stage, Sum(userData().stage, 1), "stage");
  Save(true);
}

void UserDataManager::SetStage(int32_t n) {
  Write(&UserData::stage, n, "stage");
  Save(true);
}

void UserDataManager::SetFinishTaskString(std::string_view s) {
  // Writes first and saves after, so the queued save includes the new text. The plain setters
  // above do not save by themselves.
  Write(&UserData::finishTaskString, std::string(s), "finishTaskString");
  Save(true);
}

void UserDataManager::SetCurrDoTaskString(std::string_view s) {
  Write(&UserData::currDoTaskString, std::string(s), "currDoTaskString");
  Save(true);
}

void UserDataManager::SetSoundEnabled(bool b) {
  userData().soundEnabled = b;
  // The setting means "on" and the audio call means "mute", hence the negation. The change is
  // neither tracked nor saved here, so it reaches the file with the next Save().
  if (AudioManager* audio = AudioManager::Instance()) audio->SetAudioEffectMute(!b);
}

void UserDataManager::SetMusicEnabled(bool b) {
  userData().musicEnabled = b;
  if (AudioManager* audio = AudioManager::Instance()) audio->SetAudioMusicMute(!b);
}

}  // namespace game
