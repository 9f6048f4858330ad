// The player record manager: first start, save and load, recovery from unreadable files, the
// load steps, the setters and the change set they leave.
#include "core/record/UserDataManager.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/Recorder.h"
#include "core/assets/AudioManager.h"
#include "core/record/DayStamp.h"
#include "core/record/FileIOHelper.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/TestConfig.h"
#include "core/record/UserDataManagerFixture.h"
#include "engine/system/Application.h"
#include "engine/system/AtomicFile.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Settings.h"
#include "engine/loop/WallClock.h"

namespace {

namespace fs = std::filesystem;
using core_test::kPassword;
using core_test::MovedAside;
using core_test::ReadBytes;
using core_test::ReadSave;
using core_test::RefreshListener;
using core_test::UserDataManagerTest;
using core_test::WriteBytes;
using engine::WallClock;
using game::DropType;
using game::UserData;
using game::UserDataManager;

// With no save on disk, Load builds the default record, stamps it with the app version and the
// current day, saves it and raises UserDataCached once. The clock fields are compared with a clock
// read after the load, which holds only while the test clock stands still. A change to any default
// listed here changes what new players start with, so the test pins them one by one.
TEST_F(UserDataManagerTest, FirstStartMakesADefaultRecordAndSavesIt) {
  int cached = 0;
  // The handler has to be added before Load, because the load itself raises the event; added
  // afterwards it would miss the single call expected below.
  Manager().UserDataCached.Add([&] { ++cached; });

  Manager().Load();

  const UserData& d = Manager().userData();
  EXPECT_EQ(d.coin, 1000);
  EXPECT_EQ(d.life, 5);
  EXPECT_EQ(d.level, 1);
  EXPECT_EQ(d.stage, 1);
  EXPECT_EQ(d.preLevel, 0);
  EXPECT_EQ(d.scrollNum, 0);
  EXPECT_EQ(d.language, engine::SystemLanguage::Unknown);
  // Pins the number behind the enumerator as well as its name. Inserting a language ahead of
  // Unknown would still pass the comparison above but fail here.
  EXPECT_EQ(static_cast<int>(d.language), 43);
  EXPECT_EQ(d.UnlockRoleIDList, std::vector<int32_t>{1});
  EXPECT_TRUE(d.UnlockRoomIDList.empty());
  // ASSERT rather than EXPECT, since the next check dereferences the optional, which is undefined
  // behaviour when it is empty.
  ASSERT_TRUE(d.cameraSavePositioin.has_value());
  EXPECT_EQ(*d.cameraSavePositioin, (game::PositionInfo{78.1f, 73.3f, -102.5f}));
  // Comparing with a vector of five default elements checks the length and the contents at once: a
  // fresh record already has its five slots filled in, so it needs none of the padding that an
  // older save gets at load.
  EXPECT_EQ(d.roleSavePosition, std::vector<game::PositionInfo>(5));
  EXPECT_EQ(d.roleSaveRotation, std::vector<game::RotationInfo>(5));
  EXPECT_EQ(d.boosterTutorialShow, std::vector<bool>(3, false));
  EXPECT_EQ(d.DayPassLevelSend, std::vector<bool>(9, false));
  EXPECT_EQ(d.lifeConsumeTime, -1);
  EXPECT_EQ(d.lifeRecoverTime, -1);
  EXPECT_EQ(d.unlimitedLifeTM, -1);
  EXPECT_EQ(d.unlimitedLifeStartTM, -1);
  EXPECT_TRUE(d.soundEnabled && d.musicEnabled && d.notificationEnabled && d.firstEnterGame);
  EXPECT_EQ(d.unlockRoomIds, 1);
  EXPECT_EQ(d.tutorialProgress, 1);
  EXPECT_EQ(d.LastFinishTaskStage, 1);
  EXPECT_EQ(d.SalePackID, 1);
  EXPECT_TRUE(d.isFreshMan);
  EXPECT_EQ(d.sessionCount, 0);
  // The version in two forms: the number is the text with its dots dropped, 1.2.3 becoming 123,
  // while nowVersion keeps the text as it is.
  EXPECT_EQ(d.currentVersion, 123);
  EXPECT_EQ(d.nowVersion, "1.2.3");
  // The two time fields come from different clock calls: this one is local ticks divided by ten
  // million, the next is Unix seconds. They should not be subtracted from each other.
  EXPECT_EQ(d.FirstDownloadTime, WallClock::LocalTicks() / 10'000'000);
  EXPECT_EQ(d.LastLoginTime, WallClock::UnixSeconds());
  EXPECT_EQ((game::DayStamp{d.SaveYear, d.SaveMonth, d.SaveDate}), (game::DayStamp{2026, 12, 27}));
  EXPECT_FALSE(d.isNewData());

  EXPECT_TRUE(boot->EnterGameFirstGame);
  EXPECT_EQ(cached, 1);
  // Filling in the defaults must not count as a change, otherwise the first start would look like
  // a set of edits by the player.
  EXPECT_EQ(Manager().GetChangeCount(), 0);
  EXPECT_EQ(Manager().versionData.Version, 0);
  // Load returns before its save is sure to be on disk, so the wait must come ahead of the file
  // checks below. Its true result also says that no write failed.
  EXPECT_TRUE(Manager().WaitForSaves());
  // The save made by Load covers the player record alone; the version record has its own file,
  // which a first start does not create.
  EXPECT_FALSE(fs::exists(VersionPath()));
  ASSERT_TRUE(fs::exists(SavePath()));
  EXPECT_EQ(ReadSave(SavePath(), kPassword), d);
  // A missing save is a normal first start, not an error, so nothing may be reported. A damaged
  // save, in contrast, leaves one error event.
  EXPECT_TRUE(analytics::Recorder::Main().Events().empty());
}

// No call to Load here: the first getter has to trigger it. The value 1000 is the default coin
// count, and the file on disk shows that the implied load also made its save.
TEST_F(UserDataManagerTest, ReadingTheRecordLoadsItFirst) {
  EXPECT_EQ(Manager().GetCoin(), 1000);
  EXPECT_TRUE(Manager().WaitForSaves());
  EXPECT_TRUE(fs::exists(SavePath()));
}

// Reset drops the manager between the save and the load, so the values compared at the end can
// only have come from the file. No WaitForSaves stands in between, which means a save still under
// way must be finished before Load reads.
TEST_F(UserDataManagerTest, SaveAndLoadKeepEveryField) {
  const UserData saved = SavedToday();
  int cached = 0;
  Manager().UserDataCached.Add([&] { ++cached; });
  Manager().SetUserData(saved);
  Manager().Save(false);
  // Neither replacing the whole record nor saving with false raises the event, so listeners hear
  // nothing of this step.
  EXPECT_EQ(cached, 0);

  UserDataManager::Reset();
  Manager().Load();

  // A load is not a pure read: it counts a session and sets the login time. All other fields must
  // come back equal, so a new field that is left out of the file format shows up in this
  // comparison.
  UserData expected = saved;
  expected.sessionCount += 1;
  expected.LastLoginTime = WallClock::UnixSeconds();
  EXPECT_EQ(Manager().userData(), expected);
  EXPECT_FALSE(boot->EnterGameFirstGame);
  EXPECT_TRUE(MovedAside(SavePath()).empty());
}

TEST_F(UserDataManagerTest, SaveWithNotificationRaisesTheCachedEventOnceTheRecordIsSealed) {
  Manager().Load();
  int raised = 0;
  Manager().UserDataCached.Add([&] { ++raised; });
  Manager().SetCoin(777);
  Manager().Save(true);
  // Checked before any wait, so the event is raised inside Save itself. It tells listeners that
  // the record is ready, not that the file has reached the disk.
  EXPECT_EQ(raised, 1);
  // Changes after the save are not in the file: the writer took a sealed copy.
  Manager().SetCoin(5);
  EXPECT_TRUE(Manager().WaitForSaves());
  EXPECT_EQ(ReadSave(SavePath(), kPassword).coin, 777);
}

// Save writes the day into the record on its own account. That stamp is bookkeeping, so it must
// stay out of the change set; the set is cleared before the clock moves from the 27th to the 28th,
// which leaves the save as the only thing that could add a name.
TEST_F(UserDataManagerTest, SaveStampsTheDayWithoutRecordingIt) {
  Manager().Load();
  Manager().ClearChanges();
  NextDay();
  Manager().Save(false);
  EXPECT_EQ(Manager().userData().SaveDate, 28);
  EXPECT_EQ(Manager().GetChangeCount(), 0);
}

// One way to spoil the save file, run as a test of its own by the suite below.
struct Corruption {
  // Becomes the suffix of the test name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  // Takes the base fixture, because the table needs little more than its paths and helpers. Two
  // entries cast it down to UnreadableSave to reach the methods there; that is valid because this
  // table is instantiated for that fixture alone.
  std::function<void(UserDataManagerTest&)> write;
};

// Adds the two kinds of bad save that are well formed as files and so cannot be made by writing
// raw bytes: one holding the wrong type of record and one written under another password.
class UnreadableSave : public UserDataManagerTest, public testing::WithParamInterface<Corruption> {
 public:
  // The password is right, so the file can be decrypted. Only a check of which record it holds can
  // tell that this is not player data.
  void StoreVersionAsSave() {
    game::FileIOHelper::Instance().InitDesEnc(kPassword);
    game::FileIOHelper::Instance().SaveFile(SavePath().string(), game::VersionInfo{4});
  }
  // The helper is one shared instance and stays on this password afterwards. The test reads the
  // fresh save with kPassword, which works only if Load sets the password again before it writes.
  void StoreWithOtherPassword() {
    game::FileIOHelper::Instance().InitDesEnc("another password");
    game::FileIOHelper::Instance().SaveFile(SavePath().string(), SavedToday());
  }
};

// Whatever the damage, the same path must follow: the old bytes are kept under a new name, a
// default record takes their place and is saved, and one critical event goes to analytics. The
// original bytes are read before Load, since the path holds a different file afterwards.
TEST_P(UnreadableSave, IsMovedAsideAndTheGameStartsFresh) {
  GetParam().write(*this);
  const std::string original = ReadBytes(SavePath());

  Manager().Load();

  const auto aside = MovedAside(SavePath());
  // Exactly one file, and ASSERT because the checks below index into the list.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), original);
  EXPECT_EQ(aside[0].parent_path(), SavePath().parent_path());
  // The name of the kept file carries the day of the test clock, year first, as eight digits.
  EXPECT_NE(aside[0].filename().string().find("20261227"), std::string::npos);

  const UserData& d = Manager().userData();
  EXPECT_EQ(d.coin, 1000);
  EXPECT_EQ(d.level, 1);
  // Zero, not one: the session count goes up for a record that was read back, and this one was
  // newly made.
  EXPECT_EQ(d.sessionCount, 0);
  EXPECT_TRUE(boot->EnterGameFirstGame);
  EXPECT_EQ(ReadSave(SavePath(), kPassword), d);

  const auto events = analytics::Recorder::Main().Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, analytics::EventKind::Error);
  EXPECT_EQ(events[0].name, "err_failed_load_user_data");
  EXPECT_EQ(events[0].severity, analytics::Severity::Critical);
  // ASSERT because at() on the next line throws when the key is absent. The error text itself is
  // left open; it only may not be empty.
  ASSERT_TRUE(events[0].attributes.contains("error"));
  EXPECT_FALSE(events[0].attributes.at("error").empty());
  EXPECT_EQ(log.CountContaining("Failed to load user data: "), 1u);
  // The failure text is built close to the decryption, so this guards against a message that
  // carries the password along.
  EXPECT_FALSE(log.Contains(kPassword));
}

// The entries fail at different depths: bytes that were never a save, no bytes at all, a real save
// cut short, a wrong password and a wrong record type. A new reason for a load to reject a file
// belongs here as another entry.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSave,
    testing::Values(
        Corruption{"Garbage", [](UserDataManagerTest& t) { WriteBytes(t.SavePath(), "not a save file at all"); }},
        Corruption{"Empty", [](UserDataManagerTest& t) { WriteBytes(t.SavePath(), ""); }},
        Corruption{"Cut", [](UserDataManagerTest& t) {
                     t.StoreSave(t.SavedToday());
                     const std::string bytes = ReadBytes(t.SavePath());
                     // Cuts to half the length, rounded down to a multiple of eight: a file of 200
                     // bytes gives 200 / 2 / 8 * 8 = 96. The length still fits a format of eight
                     // byte blocks, so the damage has to be noticed from the content and not from
                     // an odd size.
                     WriteBytes(t.SavePath(), bytes.substr(0, bytes.size() / 2 / 8 * 8));
                   }},
        Corruption{"OtherPassword",
                   [](UserDataManagerTest& t) { static_cast<UnreadableSave&>(t).StoreWithOtherPassword(); }},
        Corruption{"VersionRecord",
                   [](UserDataManagerTest& t) { static_cast<UnreadableSave&>(t).StoreVersionAsSave(); }}),
    [](const testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });

// Both loads run at the same clock time, so a name built from the time alone would be the same
// twice and the second file would replace the first. The contents are collected in a set because
// the order of the kept files does not matter.
TEST_F(UserDataManagerTest, TwoUnreadableSavesOnOneSecondAreBothKept) {
  WriteBytes(SavePath(), "first");
  Manager().Load();
  WriteBytes(SavePath(), "second");
  UserDataManager::Reset();
  Manager().Load();

  std::set<std::string> kept;
  for (const auto& file : MovedAside(SavePath())) kept.insert(ReadBytes(file));
  EXPECT_EQ(kept, (std::set<std::string>{"first", "second"}));
}

// The version record is written by SaveVersion and not together with the player record. Assigning
// the field changes memory only; without the call the fresh manager would read back 0.
TEST_F(UserDataManagerTest, ASavedVersionIsReadBack) {
  Manager().Load();
  Manager().versionData.Version = 7;
  Manager().SaveVersion();

  UserDataManager::Reset();
  Manager().Load();
  EXPECT_EQ(Manager().versionData.Version, 7);
}

// A broken version file costs only the version number, which falls back to 0. The player record
// beside it must load as usual, and no new version file is written in place of the one moved
// aside.
TEST_F(UserDataManagerTest, AnUnreadableVersionFileIsMovedAsideAndStartUpGoesOn) {
  StoreSave(SavedToday());
  WriteBytes(VersionPath(), "garbage!");

  Manager().Load();

  EXPECT_EQ(Manager().versionData.Version, 0);
  ASSERT_EQ(MovedAside(VersionPath()).size(), 1u);
  EXPECT_EQ(ReadBytes(MovedAside(VersionPath())[0]), "garbage!");
  EXPECT_FALSE(fs::exists(VersionPath()));
  EXPECT_EQ(Manager().userData().coin, SavedToday().coin);
  EXPECT_TRUE(log.Contains("Failed to load user version data: "));
}

// The file decrypts with the right password but holds a player record, so the record type must be
// checked here too, just as for the save file.
TEST_F(UserDataManagerTest, AVersionFileHoldingAnotherRecordCountsAsUnreadable) {
  game::FileIOHelper::Instance().InitDesEnc(kPassword);
  game::FileIOHelper::Instance().SaveFile(VersionPath().string(), SavedToday());
  Manager().Load();
  EXPECT_EQ(Manager().versionData.Version, 0);
  EXPECT_EQ(MovedAside(VersionPath()).size(), 1u);
}

TEST_F(UserDataManagerTest, ThePasswordComesFromTheSettings) {
  // Has to be set before the first Load, which reads the password and already writes a save with
  // it.
  engine::Settings::SetFlag("save.password", "Some.Other.Password@0001");
  Manager().Load();
  EXPECT_EQ(ReadSave(SavePath(), "Some.Other.Password@0001"), Manager().userData());
  // Without this check a manager that ignored the setting could go unnoticed if the helper
  // accepted any password: the file must really be closed to the default one.
  EXPECT_ANY_THROW(ReadSave(SavePath(), kPassword));
  // Searches for the leading part only, so a log line that cut the password short is found as
  // well.
  EXPECT_FALSE(log.Contains("Some.Other.Password"));
}

// The start is refused: nothing moved aside, nothing written, the game quits with status 1.
void ExpectStartRefused(UserDataManagerTest& t, const std::string& reason) {
  // The reason is matched as a part of the refusal text, so the wording around it may change. The
  // full text is printed when the match fails.
  EXPECT_NE(UserDataManager::Instance().startRefusal().find(reason), std::string::npos)
      << UserDataManager::Instance().startRefusal();
  EXPECT_TRUE(MovedAside(t.SavePath()).empty());
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_EQ(engine::Application::ExitCode(), 1);
  EXPECT_TRUE(analytics::Recorder::Main().Events().empty()) << "not reported as a damaged save";
}

// A file that exists but cannot be opened is treated differently from a damaged one. It may hold
// good progress that is out of reach for the moment, so starting fresh could cost the player a
// valid save.
TEST_F(UserDataManagerTest, ASaveThatCannotBeOpenedIsNoFreshStart) {
  std::filesystem::create_directory(SavePath());  // open and read fail as for an I/O error
  Manager().Load();
  ExpectStartRefused(*this, "the save file could not be read");
  EXPECT_EQ(log.CountContaining("The game cannot start: the save file could not be read"), 1u);
  // The record in memory is never written over the unreadable file.
  Manager().SetCoin(5);
  Manager().Save(true);
  // True although nothing was written: a save after a refused start is dropped, which does not
  // count as a failed write.
  EXPECT_TRUE(Manager().WaitForSaves());
  EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
  EXPECT_FALSE(std::filesystem::exists(VersionPath()));
}

// With an empty password a good save could not be decrypted and would look damaged. The missing
// setting must therefore be caught before the file is judged, and later saves must leave its bytes
// as they were.
TEST_F(UserDataManagerTest, AnEmptySavePasswordIsRefusedAndTheSaveLeftAlone) {
  StoreSave(SavedToday());
  const std::string before = ReadBytes(SavePath());
  engine::Settings::SetFlag("save.password", "");
  Manager().Load();
  ExpectStartRefused(*this, "\"save.password\" is empty or missing");
  EXPECT_TRUE(log.Contains("GILDMERE_SAVE_PASSWORD"));
  Manager().Save(false);
  EXPECT_EQ(ReadBytes(SavePath()), before);
}

// Temp files are known by their name: a dot, the name of the target file, then .tmp- and a suffix.
// Those of both record files go, whatever the suffix, while a file that does not fit the pattern
// stays.
TEST_F(UserDataManagerTest, LoadRemovesTempFilesOfInterruptedSaves) {
  StoreSave(SavedToday());
  for (const char* name : {".GameData.dat.tmp-Ab12Cd", ".GameData.dat.tmp-x0x0x0", ".VersionData.dat.tmp-qqqqqq"})
    WriteBytes(dataDir.path() / name, "half a save");
  WriteBytes(dataDir.path() / "notes.txt", "the player's own");
  Manager().Load();
  // A save the load started may still be on its way to disk.
  Manager().WaitForSaves();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir.path()))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no fixed order, so they are sorted before being compared
  // with the list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"GameData.dat", "notes.txt"}));
  EXPECT_EQ(Manager().userData().coin, SavedToday().coin);
}

// Saves are requested faster than they may reach the disk. The test leaves open how many of the
// fifty are really written, but the last to land must be the newest, so an older copy may never
// overtake a later one.
TEST_F(UserDataManagerTest, SavesInARowAreWrittenAsTheNewest) {
  Manager().Load();
  for (int coin = 1; coin <= 50; ++coin) {
    Manager().SetCoin(coin);
    Manager().Save(false);
  }
  EXPECT_TRUE(Manager().WaitForSaves());
  EXPECT_EQ(ReadSave(SavePath(), kPassword).coin, 50);
}

TEST_F(UserDataManagerTest, AFailedWriteIsLoggedKeepsTheOldFileAndTheNextSaveWritesAgain) {
  Manager().Load();
  Manager().SetCoin(111);
  Manager().Save(false);
  // The write of 111 must be finished before the fault is armed below. Otherwise that write could
  // meet the failure and there would be no older file to fall back on.
  ASSERT_TRUE(Manager().WaitForSaves());
  log.Clear();

  // Arms a fault for the next write at its sync step, before the new file takes the place of the
  // old one. That is why the file still holds 111 afterwards.
  engine::AtomicFile::FailNextWriteAt(engine::AtomicWriteStep::Sync);
  Manager().SetCoin(222);
  Manager().Save(false);
  EXPECT_FALSE(Manager().WaitForSaves());
  EXPECT_EQ(log.CountContaining("the previous file is kept"), 1u);
  EXPECT_EQ(ReadSave(SavePath(), kPassword).coin, 111);

  // Nothing has changed in the record since the failed attempt, so Save must write even without a
  // new change. The true result of the wait shows that the earlier failure is not carried over.
  Manager().Save(false);
  EXPECT_TRUE(Manager().WaitForSaves());
  EXPECT_EQ(ReadSave(SavePath(), kPassword).coin, 222);
}

// Seal must give the very bytes that the writer puts on disk, so its cost can be measured apart
// from the file access. This also requires that sealing the same record twice gives equal bytes; a
// random part in the format would break the comparison.
TEST_F(UserDataManagerTest, TheSaveCpuPartIsTheFileAsWritten) {
  Manager().Load();
  ASSERT_TRUE(Manager().WaitForSaves());
  const std::string sealed = game::FileIOHelper::Instance().Seal(Manager().userData());
  EXPECT_EQ(sealed, ReadBytes(SavePath()));
}

// The stored day equals the day of the clock, so the counters of SavedToday (2, 1 and three
// friends) survive and no RefreshAskCD message is sent.
TEST_F(UserDataManagerTest, LoadingOnTheDayOfTheLastSaveKeepsTheDailyCounters) {
  StoreSave(SavedToday());
  auto& listener = engine::GameObject::Create("listener").AddComponent<RefreshListener>();
  // Registered before Load, because the message, if any, is sent during the load.
  game::MessageDispatcher::Instance().RegisterMessageHandler(
      game::MessageDispatcherType::RefreshAskCD, game::MessageHandler(&listener, &RefreshListener::OnRefresh));

  Manager().Load();

  EXPECT_EQ(Manager().userData().watchVideoTime, 2);
  EXPECT_EQ(Manager().userData().watchVideoTimeTodayInGameWin, 1);
  EXPECT_EQ(Manager().userData().sentGiftFriendIds.size(), 3u);
  EXPECT_EQ(listener.count, 0);
}

TEST_F(UserDataManagerTest, LoadingOnANewDayResetsTheDailyCountersAndTellsTheFriendList) {
  StoreSave(SavedToday());
  // The clock moves on after the save is stored, so the file still carries the 27th while the load
  // happens on the 28th. That difference is what starts the daily reset.
  NextDay();
  auto& listener = engine::GameObject::Create("listener").AddComponent<RefreshListener>();
  game::MessageDispatcher::Instance().RegisterMessageHandler(
      game::MessageDispatcherType::RefreshAskCD, game::MessageHandler(&listener, &RefreshListener::OnRefresh));

  Manager().Load();

  EXPECT_EQ(Manager().userData().watchVideoTime, 0);
  EXPECT_EQ(Manager().userData().watchVideoTimeTodayInGameWin, 0);
  EXPECT_TRUE(Manager().userData().sentGiftFriendIds.empty());
  EXPECT_EQ(listener.count, 1);
  // The stamp moves on together with the reset. If it stayed at the 27th, a further load on the
  // same day would clear the counters again.
  EXPECT_EQ(Manager().userData().SaveDate, 28);
}

// Empties the fields that a save from an earlier app may not have, then checks what the load fills
// in. The lists with a fixed length are padded with defaults, whereas the empty room list stays
// empty, as it is a valid state.
TEST_F(UserDataManagerTest, AnOlderSaveIsUpgraded) {
  UserData old = SavedToday();
  old.roleSavePosition.clear();
  old.roleSaveRotation.clear();
  old.DayPassLevelSend.clear();
  old.UnlockRoomIDList.clear();
  old.LastFinishTaskStage = 0;
  old.FirstDownloadTime = 0;
  old.nowVersion.clear();
  old.lastVersion = "1.0.0";
  StoreSave(old);

  Manager().Load();

  const UserData& d = Manager().userData();
  EXPECT_EQ(d.roleSavePosition, std::vector<game::PositionInfo>(5));
  EXPECT_EQ(d.roleSaveRotation, std::vector<game::RotationInfo>(5));
  EXPECT_EQ(d.DayPassLevelSend, std::vector<bool>(9, false));
  EXPECT_TRUE(d.UnlockRoomIDList.empty());
  EXPECT_EQ(d.LastFinishTaskStage, 1);
  // A missing download time becomes -1, meaning unknown. Only a fresh record gets the current
  // time, since for an old save that would be wrong.
  EXPECT_EQ(d.FirstDownloadTime, -1);
  EXPECT_EQ(d.nowVersion, "1.2.3");
  // The stored nowVersion was empty, so there is no earlier version to hand down, and the known
  // lastVersion must not be overwritten with nothing.
  EXPECT_EQ(d.lastVersion, "1.0.0");
}

// When the app version differs from the stored one, the stored one moves to lastVersion before
// nowVersion is replaced. The order matters: replaced first, 1.2.3 would be lost.
TEST_F(UserDataManagerTest, ANewAppVersionKeepsTheOldOneAsTheLastVersion) {
  StoreSave(SavedToday());
  engine::Application::SetVersion("1.3.0");
  Manager().Load();
  EXPECT_EQ(Manager().userData().lastVersion, "1.2.3");
  EXPECT_EQ(Manager().userData().nowVersion, "1.3.0");
}

TEST_F(UserDataManagerTest, AnEndedUnlimitedLifePeriodIsClearedAtLoad) {
  UserData d = SavedToday();
  d.unlimitedLifeStartTM = WallClock::UnixSeconds() - 7200;  // one hour of 3600 s long gone
  StoreSave(d);
  Manager().Load();
  // The period started 7200 s ago and lasted 3600 s, so it ended an hour before the load. The flag
  // and both times are cleared together; -1 is the value that a fresh record holds too.
  EXPECT_FALSE(Manager().userData().unlimitedLife);
  EXPECT_EQ(Manager().userData().unlimitedLifeTM, -1);
  EXPECT_EQ(Manager().userData().unlimitedLifeStartTM, -1);
}

// Progress 4 and 5 fall back to 3, so a player who left within these steps resumes at the first of
// them. The neighbours 2 and 6 are in the table to show that the range ends there.
TEST_F(UserDataManagerTest, TutorialStepsThreeToFiveBecomeThreeAtLoad) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 6}};
  for (const auto& [stored, loaded] : cases) {
    UserData d = SavedToday();
    d.tutorialProgress = stored;
    StoreSave(d);
    UserDataManager::Reset();
    Manager().Load();
    EXPECT_EQ(Manager().userData().tutorialProgress, loaded) << "stored " << stored;
  }
}

// Callers keep a reference to the record, so Load must assign into the existing object and not put
// another in its place. The first access here loads the defaults, and the held reference must then
// show the coins of the stored save.
TEST_F(UserDataManagerTest, ReferencesToTheRecordStayValidAcrossAReload) {
  UserData& held = Manager().userData();
  StoreSave(SavedToday());
  Manager().Load();
  EXPECT_EQ(&held, &Manager().userData());
  EXPECT_EQ(held.coin, SavedToday().coin);
}

// A setter, what it leaves in the change set, and what it must have written.
struct SetterCase {
  const char* name;
  // Called twice in a row by the test, so the value expected in holds is the one after two calls.
  std::function<void(UserDataManager&)> act;
  // The exact names expected in the change set, spelled like the fields of the record. Empty for
  // calls that must leave no trace there.
  std::set<std::string> recorded;
  std::function<bool(const UserData&)> holds;
};

class Setters : public UserDataManagerTest, public testing::WithParamInterface<SetterCase> {};

// Each action runs twice from the same known start: 30 coins, 3 scrolls, banking off. The change
// set must hold a name once however often it was recorded, while sums show both calls: AddCoin(10)
// ends at 30 + 10 + 10 = 50.
TEST_P(Setters, LeaveTheirNamesInTheChangeSetOnce) {
  UserData start = SavedToday();
  start.coin = 30;
  start.scrollNum = 3;
  start.isBanking = false;
  Manager().SetUserData(start);
  Manager().ClearChanges();

  GetParam().act(Manager());
  GetParam().act(Manager());

  EXPECT_EQ(Manager().GetChanges(), GetParam().recorded);
  EXPECT_EQ(Manager().GetChangeCount(), static_cast<int32_t>(GetParam().recorded.size()));
  EXPECT_TRUE(GetParam().holds(Manager().userData()));
}

using M = UserDataManager;
using D = const UserData&;

// Rows worth knowing: the bank number is held within 0 to 12000, so -5 gives 0 and 20000 gives
// 12000. Taking 50 from 30 coins stops at 0, but taking 5 from 3 scrolls leaves 3 and still
// records the name. Adding a known room records a change though the list stays as it is, whereas a
// known role records nothing. Unlocking a known item replaces its selectIndex instead of adding an
// entry. Turning banking on also clears isShowBankLastTime and records both names.
INSTANTIATE_TEST_SUITE_P(
    Table, Setters,
    testing::Values(
        SetterCase{"SetLevel", [](M& m) { m.SetLevel(9); }, {"level"}, [](D d) { return d.level == 9; }},
        SetterCase{"SetPreLevel", [](M& m) { m.SetPreLevel(8); }, {"preLevel"}, [](D d) { return d.preLevel == 8; }},
        SetterCase{"AddExp", [](M& m) { m.AddExp(5); }, {"exp"}, [](D d) { return d.exp == 900; }},
        SetterCase{"SetMedal", [](M& m) { m.SetMedal(2); }, {"medal"}, [](D d) { return d.medal == 2; }},
        SetterCase{"AddMedal", [](M& m) { m.AddMedal(1); }, {"medal"}, [](D d) { return d.medal == 14; }},
        SetterCase{"AddCoin", [](M& m) { m.AddCoin(10); }, {"coin"}, [](D d) { return d.coin == 50; }},
        SetterCase{"SubtractCoin", [](M& m) { m.SubtractCoin(50); }, {"coin"}, [](D d) { return d.coin == 0; }},
        SetterCase{"AddBombNumber", [](M& m) { m.AddBombNumber(2); }, {"bombNumber"},
                   [](D d) { return d.bombNumber == 5; }},
        SetterCase{"SetRainBowBallNumber", [](M& m) { m.SetRainBowBallNumber(7); }, {"rainBowBallNumber"},
                   [](D d) { return d.rainBowBallNumber == 7; }},
        SetterCase{"AddDoubleBeesNumber", [](M& m) { m.AddDoubleBeesNumber(1); }, {"doubleBeesNumber"},
                   [](D d) { return d.doubleBeesNumber == 5; }},
        SetterCase{"SetMalletNumber", [](M& m) { m.SetMalletNumber(0); }, {"malletNumber"},
                   [](D d) { return d.malletNumber == 0; }},
        SetterCase{"AddMagicMalletNumber", [](M& m) { m.AddMagicMalletNumber(-1); }, {"magicMalletNumber"},
                   [](D d) { return d.magicMalletNumber == 3; }},
        SetterCase{"AddGloveNumber", [](M& m) { m.AddGloveNumber(3); }, {"gloveNumber"},
                   [](D d) { return d.gloveNumber == 12; }},
        SetterCase{"AddLife", [](M& m) { m.AddLife(1); }, {"life"}, [](D d) { return d.life == 5; }},
        SetterCase{"SetLifeConsumeTime", [](M& m) { m.SetLifeConsumeTime(-1); }, {"lifeConsumeTime"},
                   [](D d) { return d.lifeConsumeTime == -1; }},
        SetterCase{"SetUnlimitedLife", [](M& m) { m.SetUnlimitedLife(false); }, {"unlimitedLife"},
                   [](D d) { return !d.unlimitedLife; }},
        SetterCase{"SetLifeRecoverTime", [](M& m) { m.SetLifeRecoverTime(5); }, {"lifeRecoverTime"},
                   [](D d) { return d.lifeRecoverTime == 5; }},
        SetterCase{"SetUnlimitedLifeTM", [](M& m) { m.SetUnlimitedLifeTM(60); }, {"unlimitedLifeTM"},
                   [](D d) { return d.unlimitedLifeTM == 60; }},
        SetterCase{"SetUnlimitedLifeStartTM", [](M& m) { m.SetUnlimitedLifeStartTM(70); }, {"unlimitedLifeStartTM"},
                   [](D d) { return d.unlimitedLifeStartTM == 70; }},
        SetterCase{"SetUnlockRoomIds", [](M& m) { m.SetUnlockRoomIds(6); }, {"unlockRoomIds"},
                   [](D d) { return d.unlockRoomIds == 6; }},
        SetterCase{"SetLastFinishTaskID", [](M& m) { m.SetLastFinishTaskID(40); }, {"LastFinishTaskID"},
                   [](D d) { return d.LastFinishTaskID == 40; }},
        SetterCase{"SetLastFinishTaskStage", [](M& m) { m.SetLastFinishTaskStage(4); }, {"LastFinishTaskStage"},
                   [](D d) { return d.LastFinishTaskStage == 4; }},
        SetterCase{"AddMoneySpend", [](M& m) { m.AddMoneySpend(3); }, {"moneySpend"},
                   [](D d) { return d.moneySpend == 13; }},
        SetterCase{"SetLastBuyTime", [](M& m) { m.SetLastBuyTime(99); }, {"LastBuyTime"},
                   [](D d) { return d.LastBuyTime == 99; }},
        SetterCase{"AddDailyBonusLevel", [](M& m) { m.AddDailyBonusLevel(1); }, {"DailyBonuseLevel"},
                   [](D d) { return d.DailyBonuseLevel == 6; }},
        SetterCase{"UpdateDailyBonuseArray", [](M& m) { m.UpdateDailyBonuseArray({DropType::Spoon}); },
                   {"DailyBonuseArray"}, [](D d) { return d.DailyBonuseArray == std::vector{DropType::Spoon}; }},
        SetterCase{"SetLastLoginTime", [](M& m) { m.SetLastLoginTime(1); }, {"LastLoginTime"},
                   [](D d) { return d.LastLoginTime == 1; }},
        SetterCase{"SetCastleName", [](M& m) { m.SetCastleName("Rose"); }, {"castleName"},
                   [](D d) { return d.castleName == "Rose"; }},
        SetterCase{"SetCatName", [](M& m) { m.SetCatName(""); }, {"catName"}, [](D d) { return d.catName.empty(); }},
        SetterCase{"SetIsCatUnlock", [](M& m) { m.SetIsCatUnlock(false); }, {"isCatUnlock"},
                   [](D d) { return !d.isCatUnlock; }},
        SetterCase{"SetTutorialProgress", [](M& m) { m.SetTutorialProgress(2); }, {"tutorialProgress"},
                   [](D d) { return d.tutorialProgress == 2; }},
        SetterCase{"SetIsComboing", [](M& m) { m.SetIsComboing(false); }, {"isComboing"},
                   [](D d) { return !d.isComboing; }},
        SetterCase{"SetBankNumBelow", [](M& m) { m.SetBankNum(-5); }, {"BankNum"}, [](D d) { return d.BankNum == 0; }},
        SetterCase{"SetBankNumAbove", [](M& m) { m.SetBankNum(20000); }, {"BankNum"},
                   [](D d) { return d.BankNum == 12000; }},
        SetterCase{"SetIsBankingOn", [](M& m) { m.SetIsBanking(true); }, {"isShowBankLastTime", "isBanking"},
                   [](D d) { return d.isBanking && !d.isShowBankLastTime; }},
        SetterCase{"AddUnlockItemInfoNew", [](M& m) { m.AddUnlockItemInfo(9, 9, 1); }, {"unlockItemInfo"},
                   [](D d) { return d.unlockItemInfo.size() == 6 && d.unlockItemInfo.back() == game::ItemUnlockInfo{9, 9, 1}; }},
        SetterCase{"AddUnlockItemInfoKnown", [](M& m) { m.AddUnlockItemInfo(1, 2, 7); }, {"unlockItemInfo"},
                   [](D d) { return d.unlockItemInfo.size() == 5 && d.unlockItemInfo[0].selectIndex == 7; }},
        SetterCase{"CLearUnlockItemInfo", [](M& m) { m.CLearUnlockItemInfo(); }, {"unlockItemInfo"},
                   [](D d) { return d.unlockItemInfo.empty(); }},
        SetterCase{"AddUnlockRoomInfoKnown", [](M& m) { m.AddUnlockRoomInfo(2); }, {"UnlockRoomIDList"},
                   [](D d) { return d.UnlockRoomIDList == std::vector<int32_t>{1, 2}; }},
        SetterCase{"AddUnlockRoomInfoNew", [](M& m) { m.AddUnlockRoomInfo(5); }, {"UnlockRoomIDList"},
                   [](D d) { return d.UnlockRoomIDList == std::vector<int32_t>{1, 2, 5}; }},
        SetterCase{"AddUnlockedRoleKnown", [](M& m) { m.AddUnlockedRole(3); }, {},
                   [](D d) { return d.UnlockRoleIDList == std::vector<int32_t>{1, 3, 4}; }},
        SetterCase{"AddUnlockedRoleNew", [](M& m) { m.AddUnlockedRole(2); }, {"UnlockRoleIDList"},
                   [](D d) { return d.UnlockRoleIDList == std::vector<int32_t>{1, 3, 4, 2}; }},
        SetterCase{"RemoveUnlockedRole", [](M& m) { m.RemoveUnlockedRole(3); }, {"UnlockRoleIDList"},
                   [](D d) { return d.UnlockRoleIDList == std::vector<int32_t>{1, 4}; }},
        SetterCase{"RemoveUnlockedRoleAbsent", [](M& m) { m.RemoveUnlockedRole(2); }, {},
                   [](D d) { return d.UnlockRoleIDList == std::vector<int32_t>{1, 3, 4}; }},
        SetterCase{"UnlockDropOff", [](M& m) { m.UnlockDrop(DropType::Glove, false); }, {"UnlockGlove"},
                   [](D d) { return !d.UnlockGlove; }},
        SetterCase{"UnlockDropOutside", [](M& m) { m.UnlockDrop(static_cast<DropType>(7), true); }, {},
                   [](D d) { return d.UnlockGlove && d.UnlockAreaBomb; }},
        SetterCase{"IncressScrollNum", [](M& m) { m.IncressScrollNum(2); }, {"scrollNum"},
                   [](D d) { return d.scrollNum == 7; }},
        SetterCase{"DecreaseScrollNumShort", [](M& m) { m.DecreaseScrollNum(5); }, {"scrollNum"},
                   [](D d) { return d.scrollNum == 3; }},
        SetterCase{"DecreaseScrollNum", [](M& m) { m.DecreaseScrollNum(1); }, {"scrollNum"},
                   [](D d) { return d.scrollNum == 1; }},
        SetterCase{"IncreaseLevel", [](M& m) { m.IncreaseLevel(); }, {"level"}, [](D d) { return d.level == 59; }},
        SetterCase{"IncressStage", [](M& m) { m.IncressStage(); }, {"stage"}, [](D d) { return d.stage == 5; }},
        SetterCase{"SetStage", [](M& m) { m.SetStage(2); }, {"stage"}, [](D d) { return d.stage == 2; }},
        SetterCase{"SetFinishTaskString", [](M& m) { m.SetFinishTaskString("1;"); }, {"finishTaskString"},
                   [](D d) { return d.finishTaskString == "1;"; }},
        SetterCase{"SetCurrDoTaskString", [](M& m) { m.SetCurrDoTaskString("2"); }, {"currDoTaskString"},
                   [](D d) { return d.currDoTaskString == "2"; }},
        SetterCase{"SetSoundEnabled", [](M& m) { m.SetSoundEnabled(false); }, {}, [](D d) { return !d.soundEnabled; }},
        SetterCase{"SetMusicEnabled", [](M& m) { m.SetMusicEnabled(false); }, {}, [](D d) { return !d.musicEnabled; }},
        SetterCase{"DirectWrite", [](M& m) { m.userData().SaleShowNum = 9; }, {},
                   [](D d) { return d.SaleShowNum == 9; }},
        SetterCase{"DirectWriteTracked",
                   [](M& m) {
                     // A write through userData() reaches the record but bypasses the change set.
                     // Code that writes this way must call TrackChange with the field name if the
                     // change is to be noticed.
                     m.userData().SaleShowNum = 9;
                     m.TrackChange("SaleShowNum");
                   },
                   {"SaleShowNum"}, [](D d) { return d.SaleShowNum == 9; }}),
    [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

TEST_F(UserDataManagerTest, SettersThatSaveWriteTheFileAndNotify) {
  // Loaded before the handler is added, so the event raised by the load is not counted among those
  // of the setters.
  Manager().Load();
  int cached = 0;
  Manager().UserDataCached.Add([&] { ++cached; });
  const std::function<void(M&)> saving[] = {
      [](M& m) { m.IncreaseLevel(); },          [](M& m) { m.IncressScrollNum(4); },
      [](M& m) { m.DecreaseScrollNum(1); },     [](M& m) { m.IncressStage(); },
      [](M& m) { m.SetStage(3); },              [](M& m) { m.SetFinishTaskString("7;"); },
      [](M& m) { m.SetCurrDoTaskString("8"); }, [](M& m) { m.DecreaseScrollNum(100); },
  };
  for (std::size_t i = 0; i < std::size(saving); ++i) {
    saving[i](Manager());
    // One event for each call, no more: a setter that saved twice or not at all would shift the
    // count from here on.
    EXPECT_EQ(cached, static_cast<int>(i + 1));
    EXPECT_EQ(ReadSave(SavePath(), kPassword), Manager().userData()) << "saver " << i;
  }
  // The fresh record starts at 0 scrolls: plus 4, minus 1, leaves 3. The last entry asks for 100,
  // which is refused, yet it still saves and notifies like the others.
  EXPECT_EQ(Manager().userData().scrollNum, 3);
}

// These setters change the record in memory and the change set only. The caller has to call Save,
// which lets several changes go into one write.
TEST_F(UserDataManagerTest, PlainSettersDoNotSave) {
  Manager().Load();
  const std::string before = ReadBytes(SavePath());
  Manager().SetCoin(5);
  Manager().SetBankNum(3);
  Manager().UnlockDrop(DropType::Spoon, true);
  EXPECT_EQ(ReadBytes(SavePath()), before);
}

TEST_F(UserDataManagerTest, IncreaseLevelStaysInTestModeWithoutLevelPlus) {
  Manager().Load();
  // Test mode without levelPlus holds the level at 1 and makes GetProgress answer with startLevel
  // instead of the level in the record. Both switches are static, so they apply to the whole
  // process and not just to this manager.
  game::TestConfig::active = true;
  game::TestConfig::levelPlus = false;
  Manager().IncreaseLevel();
  EXPECT_EQ(Manager().userData().level, 1);
  EXPECT_EQ(ReadSave(SavePath(), kPassword).level, 1);
  EXPECT_EQ(Manager().GetProgress(), game::TestConfig::startLevel);
}

// 2147483000 + 1000000 is above the largest 32 bit value, so the sum stops at 2147483647. Signed
// overflow is undefined in C++, so the limit has to be applied without first overflowing in 32
// bits.
TEST_F(UserDataManagerTest, SumsSaturateInsteadOfWrapping) {
  Manager().Load();
  Manager().SetCoin(2'147'483'000);
  Manager().AddCoin(1'000'000);
  EXPECT_EQ(Manager().GetCoin(), 2'147'483'647);
  // Subtracting a negative number adds, so this path needs the upper limit as well as the floor at
  // 0.
  Manager().SubtractCoin(-2'147'483'647);
  EXPECT_EQ(Manager().GetCoin(), 2'147'483'647);
}

TEST_F(UserDataManagerTest, ChangesAreTakenAndClearedTogether) {
  Manager().Load();
  Manager().SetCoin(1);
  Manager().SetLevel(2);
  // An empty name is ignored; the set taken on the next line holds just the two real ones.
  Manager().TrackChange("");
  EXPECT_EQ(Manager().GetChangesAndClear(), (std::set<std::string>{"coin", "level"}));
  EXPECT_EQ(Manager().GetChangeCount(), 0);
  Manager().TrackChange("");
  EXPECT_TRUE(Manager().GetChanges().empty());
  Manager().SetLevel(3);
  Manager().ClearChanges();
  EXPECT_EQ(Manager().GetChangeCount(), 0);
}

TEST_F(UserDataManagerTest, GetItemUnlockInfoFindsTheFirstMatch) {
  UserData d = SavedToday();
  // SavedToday already has an entry for 1 and 2 with index 3. The copy appended here has index 9,
  // so getting 3 shows that the search runs from the front; a pair that is not in the list gives
  // -1.
  d.unlockItemInfo.push_back({1, 2, 9});
  Manager().SetUserData(d);
  EXPECT_EQ(Manager().GetItemUnlockInfo(1, 2), 3);
  EXPECT_EQ(Manager().GetItemUnlockInfo(7, 7), -1);
}

TEST_F(UserDataManagerTest, SoundAndMusicSettingsMuteTheAudioService) {
  // The audio component must exist before the setters run, as they pass the setting on to it. The
  // sense is reversed on the way: enabled false becomes mute true, and effects and music are
  // switched apart from each other.
  auto& audio = engine::GameObject::Create("Audio").AddComponent<game::AudioManager>();
  Manager().SetSoundEnabled(false);
  EXPECT_TRUE(audio.IsAudioEffectMute());
  EXPECT_FALSE(audio.IsAudioMusicMute());
  Manager().SetMusicEnabled(false);
  EXPECT_TRUE(audio.IsAudioMusicMute());
  Manager().SetSoundEnabled(true);
  EXPECT_FALSE(audio.IsAudioEffectMute());
}

TEST_F(UserDataManagerTest, TheTextTablesReadAndWriteTheLanguageOutsideTheChangeSet) {
  Manager().Load();
  Manager().SetCatName("Misha");
  // SetCatName has recorded a name, so the set is emptied here; the count checked later then
  // speaks for SetLanguage alone.
  Manager().ClearChanges();
  // The text tables reach the record through this small interface and not through the manager. It
  // reads and writes the same record, as the checks on both sides show.
  game::LanguageRecordAccess* access = game::LanguageConfig::RecordAccess();
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->language(), engine::SystemLanguage::Unknown);
  EXPECT_EQ(access->catName(), "Misha");
  access->SetLanguage(engine::SystemLanguage::English);
  EXPECT_EQ(Manager().userData().language, engine::SystemLanguage::English);
  EXPECT_EQ(Manager().GetChangeCount(), 0);
  access->SaveWithNotification();
  EXPECT_EQ(ReadSave(SavePath(), kPassword).language, engine::SystemLanguage::English);
}

// The save sync writes a server copy into the held record, member by member, then saves
// without notice so that the copy is not pushed straight back.
TEST_F(UserDataManagerTest, AServerCopyWrittenInPlaceIsSavedWithoutNotice) {
  Manager().Load();
  UserData& record = Manager().userData();
  int cached = 0;
  Manager().UserDataCached.Add([&] { ++cached; });
  Manager().ClearChanges();

  const UserData server = SavedToday();
  // Plain member writes do not touch the change set, so the copied values do not look like changes
  // made by the player.
  record.coin = server.coin;
  record.level = server.level;
  record.unlockItemInfo = server.unlockItemInfo;
  Manager().Save(false);

  EXPECT_EQ(cached, 0);
  EXPECT_EQ(Manager().GetChangeCount(), 0);
  const UserData stored = ReadSave(SavePath(), kPassword);
  EXPECT_EQ(stored.coin, server.coin);
  EXPECT_EQ(stored.level, server.level);
  EXPECT_EQ(stored.unlockItemInfo, server.unlockItemInfo);
}

// The record is swapped in memory and goes through the same day check as a load: its stamp of the
// 1st differs from the 27th, so the gift list is emptied. The file stays as it was until somebody
// saves.
TEST_F(UserDataManagerTest, UpdateUserDataReplacesTheRecordWithoutSaving) {
  Manager().Load();
  const std::string before = ReadBytes(SavePath());
  UserData copy = SavedToday();
  copy.SaveDate = 1;  // another day: the friend list starts over
  Manager().UpdateUserData(copy);
  EXPECT_EQ(Manager().userData().coin, copy.coin);
  EXPECT_TRUE(Manager().userData().sentGiftFriendIds.empty());
  EXPECT_EQ(ReadBytes(SavePath()), before);
}

TEST_F(UserDataManagerTest, VersionNumbersDropTheirDots) {
  // Dots are removed and the remaining digits read as one number, so 1.072 gives 1072 with its
  // inner zero kept. Empty text gives 0, and so does text with anything besides digits and dots,
  // which is also logged.
  const std::pair<const char*, int32_t> cases[] = {{"1.2.3", 123}, {"1.072", 1072}, {"2", 2}, {"", 0}, {"1.2-beta", 0}};
  for (const auto& [text, number] : cases) {
    engine::Application::SetVersion(text);
    EXPECT_EQ(UserDataManager::GetVersionInt(), number) << text;
  }
  EXPECT_TRUE(log.Contains("1.2-beta"));
}

}  // namespace
