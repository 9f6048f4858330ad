// Tests of the application facts: data folder, device id, recorded requests, locale, flags.
#include "engine/system/Application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/system/Debug.h"
#include "engine/system/Resources.h"
#include "engine/system/Settings.h"
#include "support/LogCapture.h"
#include "support/ScopedDataDir.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::NetworkReachability;
using engine::SystemLanguage;
using testing_support::LogCapture;
using testing_support::ScopedEnv;
using testing_support::ScopedDataDir;
using testing_support::ScopedTempDir;

// Checks the facts and settings that Application keeps for the whole process: data folder, device
// id, quit status, recorded requests, locale and command-line flags. Because that state is static,
// each test gets a data folder of its own from data_ and TearDown calls Reset, so that no test
// sees what another one set. Several tests also call Reset halfway to drop a remembered value and
// have it read again from the file or the environment. Environment variables, folders and log
// capture are held by scoped objects, whose order of declaration therefore matters.
class ApplicationTest : public ::testing::Test {
 protected:
  // Runs before data_ is destroyed, so the state is reset while the test's folder still exists.
  void TearDown() override { Application::Reset(); }
  ScopedDataDir data_;
};

// Accepts lower-case digits only. An empty string passes as well, so the length has to be checked
// separately.
bool IsHex(const std::string& s) {
  return s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(ApplicationTest, DeviceIdIsMadeOnceAndStableAcrossLoads) {
  const std::string first = Application::deviceUniqueIdentifier();
  // 32 hex digits are 128 bits.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_TRUE(IsHex(first));
  Application::Reset();  // forget the cached id: the next read comes from the file
  EXPECT_EQ(Application::deviceUniqueIdentifier(), first);
  struct stat st {};
  ASSERT_EQ(::stat((data_.path() / "deviceid").c_str(), &st), 0);
  // The mask drops the file-type bits that st_mode also carries. What is left has to be exactly
  // read and write for the owner.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A second data folder comes into force here. The id belongs to the folder, so a different one
  // is expected although the process is the same.
  ScopedDataDir other;
  EXPECT_NE(Application::deviceUniqueIdentifier(), first);
}

TEST_F(ApplicationTest, UnreadableDeviceIdIsReplacedAndStored) {
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the id is read.
  std::ofstream(data_.path() / "deviceid") << "not an id!";
  LogCapture capture;
  const std::string id = Application::deviceUniqueIdentifier();
  EXPECT_TRUE(IsHex(id));
  EXPECT_EQ(capture.Count(engine::LogType::Warning), 1u);
  Application::Reset();
  // The same id after a Reset shows that the replacement was written to the file and not just kept
  // in memory.
  EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
}

TEST_F(ApplicationTest, DataFolderIsCreatedPrivateOnFirstUse) {
  ScopedTempDir dir;
  // Neither level exists yet, so the parent has to be created along with the folder.
  const fs::path folder = dir.path() / "a" / "b";
  Application::SetPersistentDataPath(folder);
  EXPECT_EQ(Application::persistentDataPath(), folder.string());
  ASSERT_TRUE(fs::is_directory(folder));
  // Exactly 0700: full rights for the owner and none for group or others.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

// The crash report asks the application for facts while a line is logged: logging under the
// application's lock hung the game for ever. Run in a child with an alarm, so a regression
// fails instead of hanging.
TEST_F(ApplicationTest, ALogListenerMayAskTheApplicationWhileTheDataFolderFails) {
  ScopedTempDir dir;
  // An ordinary file takes the place of the data folder, so using it as a folder has to fail and
  // be logged.
  std::ofstream(dir.path() / "a-file") << "x";
  Application::SetPersistentDataPath(dir.path() / "a-file");
  // The block runs in a child process, so the counter and the listener never reach this one. Being
  // killed by the alarm is not an exit with code 0 and counts as a failure. Status 3 means that
  // the listener was never called, in which case the test would have proved nothing. _Exit ends
  // the child at once, without running destructors or exit handlers.
  EXPECT_EXIT(
      {
        ::alarm(20);
        int asked = 0;
        engine::Debug::AddLogListener([&](const std::string&, const std::string&, engine::LogType) {
          Application::internetReachability();
          Application::deviceModel();
          ++asked;
        });
        Application::persistentDataPath();
        Application::deviceUniqueIdentifier();
        std::_Exit(asked >= 1 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

struct FolderProblemCase {
  const char* name;
  const char* folder;  // under the test's folder unless absolute
  // A fragment that the problem text has to contain, next to the folder's path.
  const char* reason;
};

class ApplicationDataFolderProblem : public ApplicationTest,
                                     public ::testing::WithParamInterface<FolderProblemCase> {};

TEST_P(ApplicationDataFolderProblem, IsNamedInOneLine) {
  ScopedTempDir dir;
  std::ofstream(dir.path() / "a-file") << "x";
  // A leading slash means that the path is used as it stands; the other rows are placed in the
  // temporary folder, where a-file already exists.
  const fs::path folder = GetParam().folder[0] == '/' ? fs::path(GetParam().folder) : dir.path() / GetParam().folder;
  Application::SetPersistentDataPath(folder);
  // Capture starts after the path has been set, so only the lines logged by the check itself are
  // counted.
  LogCapture capture;
  // The result is the text of the problem, or nullopt when the folder can be used.
  const auto problem = Application::CheckDataFolder();
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(GetParam().reason), std::string::npos) << *problem;
  EXPECT_NE(problem->find(folder.string()), std::string::npos) << *problem;
  EXPECT_EQ(problem->find('\n'), std::string::npos);
  EXPECT_EQ(capture.Count(engine::LogType::Error), 0u) << "the caller says it, once";
}

// The proc rows do not depend on permissions, so they fail for root too. /proc itself exists and
// is a directory, so only an attempt to put a file there shows the problem; below it no folder can
// be created at all.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplicationDataFolderProblem,
    ::testing::Values(FolderProblemCase{"FileInTheWay", "a-file", "a file of that name is in the way"},
                      FolderProblemCase{"UnderAFile", "a-file/data", "could not create the data folder"},
                      FolderProblemCase{"UnderProc", "/proc/gildmere-test/data", "could not create the data folder"},
                      FolderProblemCase{"Proc", "/proc", "does not take files"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, AWritableDataFolderHasNoProblemAndKeepsNoProbeFile) {
  EXPECT_EQ(Application::CheckDataFolder(), std::nullopt);
  // Whatever the check writes to try the folder has to be removed again.
  EXPECT_TRUE(fs::is_empty(data_.path()));
}

TEST_F(ApplicationTest, QuitWithAStatusKeepsTheFailure) {
  EXPECT_EQ(Application::ExitCode(), 0);
  Application::Quit(1);
  // A plain Quit after Quit(1) must not turn the recorded failure back into a success.
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_EQ(Application::ExitCode(), 1);
  Application::Reset();
  EXPECT_EQ(Application::ExitCode(), 0);
}

TEST_F(ApplicationTest, DefaultDataFolderFollowsXdgThenHome) {
  ScopedTempDir dir;
  // An empty path removes the folder that data_ had set, so that the default is worked out from
  // the environment.
  Application::SetPersistentDataPath({});
  Application::SetProductName("gildmere");
  {
    // Restored at the end of this block, so the second half starts from the original environment.
    ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
    EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "gildmere").string());
    EXPECT_TRUE(fs::is_directory(dir.path() / "gildmere"));
  }
  // Emptied again, so that the default is worked out afresh under the changed variables.
  Application::SetPersistentDataPath({});
  {
    // A null value unsets the variable, which leaves HOME to decide; the default then goes below
    // .local/share.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", dir.path().c_str());
    EXPECT_EQ(Application::persistentDataPath(), (dir.path() / ".local/share/gildmere").string());
  }
  // The product name is process-wide as well, so it is handed back before the next test.
  Application::SetProductName({});
}

TEST_F(ApplicationTest, DataFolderIsNamedByTheAppElseByTheProgram) {
  ScopedTempDir dir;
  ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
  Application::SetPersistentDataPath({});
  Application::SetProductName({});
  // The link points to the running binary, so the expectation holds whatever the test program is
  // called.
  const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
  EXPECT_EQ(Application::productName(), program);
  EXPECT_EQ(Application::persistentDataPath(), (dir.path() / program).string());
  Application::SetProductName("someapp");
  // A new product name moves the default folder at once, without emptying the path again.
  EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "someapp").string());
  Application::SetProductName({});
}

TEST_F(ApplicationTest, OpenedUrlsAreRecordedInOrderAndNothingLaunches) {
  Application::OpenURL("myket://comment?id=com.qemra.gildmere");
  Application::OpenURL("https://example.org/support");
  EXPECT_EQ(Application::OpenedURLs(),
            (std::vector<std::string>{"myket://comment?id=com.qemra.gildmere", "https://example.org/support"}));
  Application::Reset();
  EXPECT_TRUE(Application::OpenedURLs().empty());
}

TEST_F(ApplicationTest, QuitSetsTheFlagAndCallsTheHandler) {
  int calls = 0;
  Application::SetQuitHandler([&] { ++calls; });
  EXPECT_FALSE(Application::IsQuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  // The handler has already run by the time Quit returns.
  EXPECT_EQ(calls, 1);
}

TEST_F(ApplicationTest, InstalledAppAnswersAreRecorded) {
  Application::SetAppInstalled("com.instagram.android", true);
  EXPECT_TRUE(Application::IsAppInstalled("com.instagram.android"));
  // An app that nobody has set counts as not installed, and the question is recorded all the same.
  // Setting an answer is not itself recorded as a query.
  EXPECT_FALSE(Application::IsAppInstalled("ir.mservices.market"));
  EXPECT_EQ(Application::AppInstalledQueries(),
            (std::vector<std::string>{"com.instagram.android", "ir.mservices.market"}));
}

TEST_F(ApplicationTest, ClipboardReachabilityAndFocusAreSettable) {
  Application::SetClipboard("user-42");
  EXPECT_EQ(Application::GetClipboard(), "user-42");
  // The values before anything is set: a local network is reachable and the application has the
  // focus.
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_TRUE(Application::isFocused());
  Application::SetFocused(false);
  EXPECT_FALSE(Application::isFocused());
}

TEST_F(ApplicationTest, SystemAndTimeZoneNamesComeFromTheHostUnlessSet) {
  {
    // In a POSIX TZ string the offset is what has to be added to local time to get UTC, so -3:30
    // means 3:30 ahead of UTC. The letters before it are the zone's name.
    ScopedEnv tz("TZ", "IRST-3:30");
    // Called after TZ is set, so that the name is read again under the new value.
    Application::Reset();
    EXPECT_EQ(Application::timeZoneName(), "IRST");
  }
  EXPECT_FALSE(Application::operatingSystem().empty());
  Application::SetOperatingSystem("Android OS 13 / API-33");
  Application::SetTimeZoneName("Iran Standard Time");
  EXPECT_EQ(Application::operatingSystem(), "Android OS 13 / API-33");
  EXPECT_EQ(Application::timeZoneName(), "Iran Standard Time");
  Application::Reset();
  // Reset drops the values that were set, and the host answers again.
  EXPECT_NE(Application::operatingSystem(), "Android OS 13 / API-33");
  EXPECT_NE(Application::timeZoneName(), "Iran Standard Time");
}

struct LocaleCase {
  const char* locale;
  SystemLanguage language;
};

class Locale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locale, MapsToSystemLanguage) {
  // The locale is printed because this table has no name generator: a failing row would otherwise
  // show little more than its index.
  EXPECT_EQ(Application::LanguageFromLocale(GetParam().locale), GetParam().language) << GetParam().locale;
}

// The language part decides and its case is ignored, as DE_de shows. Chinese also looks at the
// territory: CN gives simplified, TW traditional, and zh alone the general value. Encoding and
// modifier (.UTF-8, @latin) do not change the result. Persian maps to Unknown, as do C and an
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, Locale,
    ::testing::Values(LocaleCase{"fa_IR.UTF-8", SystemLanguage::Unknown},
                      LocaleCase{"en_US.UTF-8", SystemLanguage::English},
                      LocaleCase{"en", SystemLanguage::English},
                      LocaleCase{"DE_de", SystemLanguage::German},
                      LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                      LocaleCase{"zh_TW", SystemLanguage::ChineseTraditional},
                      LocaleCase{"zh", SystemLanguage::Chinese},
                      LocaleCase{"pt_BR", SystemLanguage::Portuguese},
                      LocaleCase{"nb_NO.UTF-8", SystemLanguage::Norwegian},
                      LocaleCase{"sr_RS@latin", SystemLanguage::SerboCroatian},
                      LocaleCase{"C", SystemLanguage::Unknown},
                      LocaleCase{"", SystemLanguage::Unknown}));

TEST_F(ApplicationTest, SystemLanguageComesFromLangUnlessSet) {
  ScopedEnv lang("LANG", "fr_FR.UTF-8");
  Application::Reset();
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
  // Unknown can be set on purpose and then wins over LANG; it is not taken to mean that nothing
  // was set.
  Application::SetSystemLanguage(SystemLanguage::Unknown);
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Unknown);
}

class ApplicationArguments : public ApplicationTest {
 protected:
  void TearDown() override {
    // ApplyArguments also changes Resources and Settings, which hold state of their own, so both
    // are cleared here. The base TearDown has to be called by hand, since this override takes its
    // place.
    engine::Resources::SetRoot({});
    engine::Settings::Reset();
    ApplicationTest::TearDown();
  }
};

TEST_F(ApplicationArguments, TakesItsFlagsAndReturnsTheRestInOrder) {
  ScopedTempDir dir;
  const std::string data = (dir.path() / "data").string();
  const std::string res = (dir.path() / "res").string();
  LogCapture capture;
  // Both spellings are covered, a value as the next argument and a value after an equals sign. The
  // setting is split at its first equals sign only, so server.key gets s3cr=t.
  const auto rest = Application::ApplyArguments(
      {"--frames", "3", "--data-dir", data, "--resources=" + res, "--set", "server.key=s3cr=t", "--seed", "4"});
  ASSERT_TRUE(rest.has_value());
  // Flags that Application does not know are handed back with their values, in the order they
  // came.
  EXPECT_EQ(*rest, (std::vector<std::string>{"--frames", "3", "--seed", "4"}));
  EXPECT_EQ(Application::persistentDataPath(), data);
  EXPECT_EQ(engine::Resources::Root(), fs::path(res));
  EXPECT_EQ(engine::Settings::Get("server.key"), std::string("s3cr=t"));
  // The value of a setting must not show up in the log.
  EXPECT_FALSE(capture.Contains("s3cr"));
}

struct BadArgsCase {
  const char* name;
  std::vector<std::string> args;
};

class ApplicationBadArguments : public ApplicationArguments,
                                public ::testing::WithParamInterface<BadArgsCase> {};

TEST_P(ApplicationBadArguments, AreRefusedWithALogLine) {
  LogCapture capture;
  EXPECT_FALSE(Application::ApplyArguments(GetParam().args).has_value());
  EXPECT_GE(capture.Count(engine::LogType::Error), 1u);
  // The rows for --set carry this word where a value could stand, so the refusal may say what is
  // wrong but must not repeat the argument.
  EXPECT_FALSE(capture.Contains("hunter2"));
}

// A value that itself starts with two dashes is refused; otherwise a forgotten folder would
// swallow the next flag. Empty values are refused in both spellings. The last two rows name things
// that exist but are no settings file: a folder, and a device that never ends, on which a plain
// read to the end would not return.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplicationBadArguments,
    ::testing::Values(BadArgsCase{"DataDirWithoutValue", {"--data-dir"}},
                      BadArgsCase{"SetWithoutEquals", {"--set", "hunter2"}},
                      BadArgsCase{"SetWithEmptyKey", {"--set", "=hunter2"}},
                      BadArgsCase{"MissingSettingsFile", {"--settings", "/nonexistent/settings.json"}},
                      BadArgsCase{"EmptyDataDir", {"--data-dir", ""}},
                      BadArgsCase{"EmptyDataDirInline", {"--data-dir="}},
                      BadArgsCase{"EmptyResources", {"--resources", ""}},
                      BadArgsCase{"FlagTakenAsDataDir", {"--data-dir", "--resources", "res"}},
                      BadArgsCase{"FlagTakenAsSettings", {"--settings=--set"}},
                      BadArgsCase{"SettingsFolder", {"--settings", "/tmp"}},
                      BadArgsCase{"EndlessSettingsFile", {"--settings", "/dev/zero"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
