// Facts about the running app and the device, and the recorded stand-ins for what it asks of
// the phone (opening addresses, the clipboard, installed apps).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/NetworkReachability.h"
#include "engine/system/SystemLanguage.h"

namespace engine {

class Application {
 public:
  // The app's name, which names its data folder and its installed content; the program's file
  // name until the app sets it.
  static void SetProductName(std::string name);
  static std::string productName();
  // The data folder: --data-dir, else $XDG_DATA_HOME/<product>, else ~/.local/share/<product>.
  // Created (mode 0700) on first use. An empty path goes back to the default.
  static std::string persistentDataPath();
  // Makes the data folder and checks that it takes files; the one-line reason when it does not
  // (the game cannot keep the player's progress there).
  static std::optional<std::string> CheckDataFolder();
  static void SetPersistentDataPath(std::filesystem::path folder);
  // Whether a data folder was set (--data-dir, or SetPersistentDataPath) over the default.
  static bool HasDataFolderOverride();

  // Made once per data folder (32 random hex digits) and kept in its "deviceid" file.
  static std::string deviceUniqueIdentifier();

  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Default from LANG ("en_US.UTF-8" -> English; languages the enumeration lacks -> Unknown).
  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage language);
  static SystemLanguage LanguageFromLocale(std::string_view locale);

  static std::string version();
  static void SetVersion(std::string version);
  static std::string platform();  // "Android" unless set
  static void SetPlatform(std::string platform);
  static std::string deviceModel();
  static void SetDeviceModel(std::string model);
  // The operating system's description ("Linux 6.1.0" from the host unless set).
  static std::string operatingSystem();
  static void SetOperatingSystem(std::string description);
  // The standard-time name of the local time zone (the C library's, e.g. "IRST", unless set).
  static std::string timeZoneName();
  static void SetTimeZoneName(std::string name);
  // The English name of the device's region; from the territory of LANG ("zh_CN" -> "China")
  // unless set, empty when unknown.
  static std::string regionEnglishName();
  static void SetRegionEnglishName(std::string name);

  static int targetFrameRate();  // -1 (as fast as the loop goes) until set
  static void SetTargetFrameRate(int framesPerSecond);

  // Recorded, then handed to the opener when one is set (none by default: nothing launches).
  static void OpenURL(std::string_view url);
  static std::vector<std::string> OpenedURLs();
  static void SetUrlOpener(std::function<bool(std::string_view url)> opener);

  // Marks the quit as asked for and calls the handler the runtime registered.
  static void Quit();
  // The same, and the process is to end with this status (a failure stays: a later Quit()
  // does not clear it).
  static void Quit(int exitCode);
  // The status asked for by Quit(int); 0 otherwise.
  static int ExitCode();
  static bool IsQuitRequested();
  static void SetQuitHandler(std::function<void()> handler);

  static bool isFocused();
  static void SetFocused(bool focused);

  static void SetClipboard(std::string_view text);
  static std::string GetClipboard();

  // The recorded answer of the package manager (false unless set); every question is recorded.
  static bool IsAppInstalled(std::string_view package);
  static void SetAppInstalled(std::string package, bool installed);
  static std::vector<std::string> AppInstalledQueries();

  // Takes the engine's own flags out of the command line: --data-dir DIR, --resources DIR,
  // --settings FILE and --set KEY=VALUE (each also as --flag=value); returns the others in order,
  // or nullopt (with a log line) when one of these lacks its value or its file cannot be read.
  static std::optional<std::vector<std::string>> ApplyArguments(const std::vector<std::string>& args);

  // Back to the start-up state (recordings, overrides, handler); the data folder stays.
  static void Reset();
};

}  // namespace engine
