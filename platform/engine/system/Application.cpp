// Application facts held in one locked state; the data folder and device id are made on demand.
#include "engine/system/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/system/AtomicFile.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"
#include "engine/system/Settings.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Holds application-wide facts in one mutex-guarded state, which getters copy out and setters
// replace. Facts about the host, such as language, device model and time zone, are looked up on
// first request and cached unless a setter has given a value. The data folder is prepared on
// demand and carries the device id file. Logging and callbacks run after the lock is released,
// because the mutex is not recursive and they may call back into the application.
constexpr const char* kDeviceIdFile = "deviceid";

struct State {
  std::mutex mutex;
  fs::path dataOverride;
  std::string productName;  // empty: the program's own file name
  fs::path preparedFolder;  // the folder last created or checked
  // Folders whose failure has already been reported once, so that repeated calls do not repeat the
  // log line.
  std::set<fs::path> failedFolders;
  // Keyed by data folder: moving to another folder switches to that folder's id, and moving back
  // finds the earlier one.
  std::map<fs::path, std::string> deviceIds;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::optional<SystemLanguage> language;
  std::string version;
  std::string platform = "Android";
  // Here and in the next three, no value means not looked up yet, which differs from an empty
  // string that was set or found.
  std::optional<std::string> deviceModel;
  std::optional<std::string> operatingSystem;
  std::optional<std::string> timeZoneName;
  std::optional<std::string> regionEnglishName;
  int targetFrameRate = -1;
  std::vector<std::string> openedUrls;
  std::function<bool(std::string_view)> urlOpener;
  bool quitRequested = false;
  int exitCode = 0;
  std::function<void()> quitHandler;
  bool focused = true;
  std::string clipboard;
  std::map<std::string, bool, std::less<>> installedApps;
  std::vector<std::string> installedQueries;
};

// The function-local static is built on first use, and C++ makes that initialization thread-safe.
State& GetState() {
  static State state;
  return state;
}

// The app names its data folder; a program that does not is known by its file name.
std::string FolderName(const State& s) {
  if (!s.productName.empty()) return s.productName;
  std::error_code ec;
  const std::string exe = fs::read_symlink("/proc/self/exe", ec).filename().string();
  return ec || exe.empty() ? std::string("app") : exe;
}

// Picks the first usable base. For the name "game" that is "game" under XDG_DATA_HOME if that is
// an absolute path, then ".local/share/game" under HOME, then "game-data" in the working
// directory. The caller holds the lock, since the name comes from the state.
fs::path DefaultDataFolder(const State& s) {
  const std::string name = FolderName(s);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return fs::path(xdg) / name;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return fs::path(home) / ".local" / "share" / name;
  }
  std::error_code ec;
  return fs::current_path(ec) / (name + "-data");
}

// What making the data folder came to: the folder, and the reason when it is not usable.
struct PreparedFolder {
  fs::path folder;
  std::optional<std::string> problem;
  bool firstFailure = false;  // the first failure for this folder: worth one log line
};

// Caller holds the lock. Nothing here logs or calls out: a log line may ask the application for
// other facts (the crash report does), so the caller logs once it has let go of the lock.
PreparedFolder PrepareDataFolder(State& s) {
  const fs::path folder = s.dataOverride.empty() ? DefaultDataFolder(s) : s.dataOverride;
  // A folder that was prepared before is returned without touching the disk; clearing
  // preparedFolder is what forces a new check.
  if (folder == s.preparedFolder) return {folder, std::nullopt};
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::error_code made;
    // The call returns true only when it created the folder, so an existing folder keeps its
    // permissions and a new one is opened to its owner alone.
    if (fs::create_directories(folder, made)) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    // The folder's presence decides, not the return value above: another process may have created
    // it in the meantime.
    if (!fs::is_directory(folder, ec)) {
      std::string reason = made ? made.message() : "it is not a folder";
      if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) reason = "a file of that name is in the way";
      // The second member of the insert result is true only when the folder was not yet in the
      // set, that is, on its first failure.
      const bool first = s.failedFolders.insert(folder).second;
      return {folder, "could not create the data folder " + folder.string() + " (" + reason + ")", first};
    }
  }
  // Reached only on success, so a failed folder is tried again at the next call.
  s.preparedFolder = folder;
  return {folder, std::nullopt};
}

// The data folder, made on first use; a failure is logged once per folder, outside the lock.
fs::path DataFolder() {
  PreparedFolder prepared;
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    prepared = PrepareDataFolder(s);
  }
  if (prepared.problem && prepared.firstFailure) Debug::LogError("Application: " + *prepared.problem);
  return prepared.folder;
}

std::string NewDeviceId() {
  std::random_device device;
  static const char* const kHex = "0123456789abcdef";
  std::string id;
  // The low four bits of each draw pick one digit, giving 32 hex digits or 128 bits, a length
  // LooksLikeDeviceId accepts.
  for (int i = 0; i < 32; ++i) id += kHex[device() & 15];
  return id;
}

// Accepts 16 to 64 hex digits in either letter case; for other content deviceUniqueIdentifier
// makes a new id.
bool LooksLikeDeviceId(const std::string& text) {
  if (text.size() < 16 || text.size() > 64) return false;
  for (const char c : text) {
    // The cast matters because the ctype functions are undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Reads at most 128 bytes, enough for the longest accepted id and its newline. Trailing white
// space is cut because the id is written with a newline. A missing file, a folder or a file that
// cannot be opened gives no value, while an empty file gives an empty string.
std::optional<std::string> ReadSmallFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::string text(128, '\0');
  const std::size_t n = std::fread(text.data(), 1, text.size(), f);
  std::fclose(f);
  text.resize(n);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// Joins the system name and the machine type, as in "Linux x86_64".
std::string HostModel() {
  utsname names{};
  if (::uname(&names) != 0) return "Unknown";
  return std::string(names.sysname) + " " + names.machine;
}

std::string HostOperatingSystem() {
  utsname names{};
  if (::uname(&names) != 0) return "Unknown";
  return std::string(names.sysname) + " " + names.release;
}

// Caller holds the state's lock, which also guards the C library's zone names.
std::string HostTimeZoneName() {
  ::tzset();
  // Entry 0 is the zone's standard-time name, so the result does not change with daylight saving.
  const char* name = ::tzname[0];
  return name != nullptr && name[0] != '\0' ? std::string(name) : std::string("UTC");
}

// The territory of LANG ("fa_IR.UTF-8" -> "IR") named in English; only the regions the game
// asks about are known.
std::string HostRegionEnglishName() {
  const char* lang = std::getenv("LANG");
  if (lang == nullptr) return {};
  const std::string_view locale(lang);
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  // For "fa_IR.UTF-8" the underscore is at 2 and the dot at 5, so the length is 5 - 2 - 1 = 2.
  // Without a suffix the search gives npos, and substr cuts the oversized length at the end of the
  // text.
  const std::string_view territory = locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"CN", "China"}, {"IR", "Iran"}, {"US", "United States"}, {"GB", "United Kingdom"}};
  for (const auto& [code, name] : kNames) {
    if (territory == code) return std::string(name);
  }
  return {};
}

}  // namespace

// The path is returned even when the folder could not be made; CheckDataFolder is the call that
// hands back the reason.
std::string Application::persistentDataPath() { return DataFolder().string(); }

// No value means the folder takes files. Problems are returned and not logged here, and a failed
// creation is marked as already reported, so DataFolder stays silent about that folder afterwards;
// the caller has to show the text.
std::optional<std::string> Application::CheckDataFolder() {
  PreparedFolder prepared;
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    prepared = PrepareDataFolder(s);
  }
  if (prepared.problem) return prepared.problem;
  // A folder that exists may still refuse files (read-only, another owner, /proc).
  std::string probe = (prepared.folder / ".write-check-XXXXXX").string();
  // mkstemp writes the unique name over the X's in place, so the probe does not collide with an
  // existing file and its final name is there for unlink.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    return "the data folder " + prepared.folder.string() + " does not take files (" + std::strerror(errno) + ")";
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

void Application::SetProductName(std::string name) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.productName = std::move(name);
  // Makes the next use check the folder again; the new name changes the path only while no
  // override is set.
  s.preparedFolder.clear();
}

std::string Application::productName() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return FolderName(s);
}

bool Application::HasDataFolderOverride() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return !s.dataOverride.empty();
}

void Application::SetPersistentDataPath(fs::path folder) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // An empty path removes the override and brings back the default folder.
  s.dataOverride = std::move(folder);
  s.preparedFolder.clear();
}

// Looks in memory first, then in the data folder's file, and makes a new id only when neither has
// a usable one. Once cached, the id stays the same for the run whatever happens to the file, until
// Reset.
std::string Application::deviceUniqueIdentifier() {
  const fs::path folder = DataFolder();
  State& s = GetState();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (const auto it = s.deviceIds.find(folder); it != s.deviceIds.end()) return it->second;
  }
  // The file is read and written, and failures logged, without the lock.
  const fs::path file = folder / kDeviceIdFile;
  std::string id;
  if (const auto stored = ReadSmallFile(file); stored && LooksLikeDeviceId(*stored)) {
    id = *stored;
  } else {
    std::error_code ec;
    // A missing file is the normal first run, so only a file that exists draws the warning.
    if (fs::exists(file, ec)) Debug::LogWarning("Application: the stored device id was unreadable; making a new one");
    id = NewDeviceId();
    AtomicFile::Write(file, id + "\n");  // a failure is logged; the id still holds for this run
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  // Another thread may have made one meanwhile; the first stays.
  return s.deviceIds.emplace(folder, id).first->second;
}

NetworkReachability Application::internetReachability() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.reachability;
}

void Application::SetInternetReachability(NetworkReachability reachability) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.reachability = reachability;
}

SystemLanguage Application::systemLanguage() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // LANG is read once, at the first request; a later SetSystemLanguage still replaces the cached
  // value.
  if (!s.language) {
    const char* lang = std::getenv("LANG");
    s.language = LanguageFromLocale(lang != nullptr ? lang : "");
  }
  return *s.language;
}

void Application::SetSystemLanguage(SystemLanguage language) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.language = language;
}

// Splits off the leading letters as a lower-case language and the letters after '_' or '-' as an
// upper-case region, then stops. "zh_TW.UTF-8" gives "zh" and "TW", hence traditional Chinese. An
// empty locale or "C" matches nothing and gives Unknown.
SystemLanguage Application::LanguageFromLocale(std::string_view locale) {
  // "ll", "ll_CC", "ll_CC.codeset@modifier"
  std::string lang;
  std::string region;
  std::size_t i = 0;
  for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
  }
  if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
    for (++i; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
      region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    }
  }
  using L = SystemLanguage;
  if (lang == "zh") {
    // The region slot may hold a script instead of a country: "zh-Hant-TW" yields "HANT", as
    // reading stops at the second dash.
    if (region == "CN" || region == "SG" || region == "HANS") return L::ChineseSimplified;
    if (region == "TW" || region == "HK" || region == "MO" || region == "HANT") return L::ChineseTraditional;
    return L::Chinese;
  }
  // Several codes share one language: "iw" and "in" are the older codes for Hebrew and Indonesian,
  // "nb" and "nn" count as Norwegian, and "sr", "hr", "bs" and "sh" are grouped together.
  static const std::map<std::string, SystemLanguage, std::less<>> kByCode = {
      {"af", L::Afrikaans}, {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian},
      {"bg", L::Bulgarian}, {"ca", L::Catalan},    {"cs", L::Czech},      {"da", L::Danish},
      {"nl", L::Dutch},     {"en", L::English},    {"et", L::Estonian},   {"fo", L::Faroese},
      {"fi", L::Finnish},   {"fr", L::French},     {"de", L::German},     {"el", L::Greek},
      {"he", L::Hebrew},    {"iw", L::Hebrew},     {"hu", L::Hungarian},  {"is", L::Icelandic},
      {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},   {"ja", L::Japanese},
      {"ko", L::Korean},    {"lv", L::Latvian},    {"lt", L::Lithuanian}, {"no", L::Norwegian},
      {"nb", L::Norwegian}, {"nn", L::Norwegian},  {"pl", L::Polish},     {"pt", L::Portuguese},
      {"ro", L::Romanian},  {"ru", L::Russian},    {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian},
      {"bs", L::SerboCroatian}, {"sh", L::SerboCroatian}, {"sk", L::Slovak}, {"sl", L::Slovenian},
      {"es", L::Spanish},   {"sv", L::Swedish},    {"th", L::Thai},       {"tr", L::Turkish},
      {"uk", L::Ukrainian}, {"vi", L::Vietnamese}};
  // The whole code has to match, so a three-letter code such as "fil" gives Unknown.
  const auto it = kByCode.find(lang);
  return it != kByCode.end() ? it->second : L::Unknown;
}

std::string Application::version() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.version;
}

void Application::SetVersion(std::string version) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.version = std::move(version);
}

std::string Application::platform() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.platform;
}

void Application::SetPlatform(std::string platform) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.platform = std::move(platform);
}

std::string Application::deviceModel() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.deviceModel) s.deviceModel = HostModel();
  return *s.deviceModel;
}

void Application::SetDeviceModel(std::string model) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.deviceModel = std::move(model);
}

std::string Application::operatingSystem() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.operatingSystem) s.operatingSystem = HostOperatingSystem();
  return *s.operatingSystem;
}

void Application::SetOperatingSystem(std::string description) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.operatingSystem = std::move(description);
}

std::string Application::timeZoneName() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The lookup has to stay under this lock, since tzset rewrites the zone names shared by the
  // process.
  if (!s.timeZoneName) s.timeZoneName = HostTimeZoneName();
  return *s.timeZoneName;
}

void Application::SetTimeZoneName(std::string name) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.timeZoneName = std::move(name);
}

std::string Application::regionEnglishName() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // An unknown territory is cached as an empty string, so the lookup is not repeated for it.
  if (!s.regionEnglishName) s.regionEnglishName = HostRegionEnglishName();
  return *s.regionEnglishName;
}

void Application::SetRegionEnglishName(std::string name) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.regionEnglishName = std::move(name);
}

int Application::targetFrameRate() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.targetFrameRate = framesPerSecond;
}

// The address is recorded even when no opener is set, and the opener's result is ignored.
void Application::OpenURL(std::string_view url) {
  std::function<bool(std::string_view)> opener;
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.openedUrls.emplace_back(url);
    // Copied so that it can run unlocked and may itself call the application or replace the
    // opener.
    opener = s.urlOpener;
  }
  if (opener) opener(url);
}

void Application::SetUrlOpener(std::function<bool(std::string_view url)> opener) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.urlOpener = std::move(opener);
}

std::vector<std::string> Application::OpenedURLs() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.openedUrls;
}

// Sets the request flag before the handler runs, so the handler already sees IsQuitRequested as
// true. Without a handler the flag is the only sign of the request.
void Application::Quit() {
  std::function<void()> handler;
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quitRequested = true;
    handler = s.quitHandler;
  }
  if (!handler) return;
  // A standard exception from the handler is logged and goes no further, so it does not reach the
  // caller of Quit.
  try {
    handler();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

void Application::Quit(int exitCode) {
  {
    State& s = GetState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Zero does not overwrite an earlier failure: Quit(3) followed by Quit(0) leaves 3.
    if (exitCode != 0) s.exitCode = exitCode;
  }
  // The block above has released the lock by now; Quit takes the same mutex and would deadlock
  // otherwise.
  Quit();
}

int Application::ExitCode() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.exitCode;
}

bool Application::IsQuitRequested() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.quitRequested;
}

// An empty function removes the handler, and Quit then only sets the flag.
void Application::SetQuitHandler(std::function<void()> handler) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.quitHandler = std::move(handler);
}

bool Application::isFocused() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.focused;
}

void Application::SetFocused(bool focused) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.focused = focused;
}

void Application::SetClipboard(std::string_view text) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.clipboard = std::string(text);
}

std::string Application::GetClipboard() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.clipboard;
}

// Answers from the table filled by SetAppInstalled; a package that was not set there counts as not
// installed. The query is recorded either way, repeats included.
bool Application::IsAppInstalled(std::string_view package) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.installedQueries.emplace_back(package);
  const auto it = s.installedApps.find(package);
  return it != s.installedApps.end() && it->second;
}

void Application::SetAppInstalled(std::string package, bool installed) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.installedApps[std::move(package)] = installed;
}

std::vector<std::string> Application::AppInstalledQueries() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.installedQueries;
}

// Handles its four options as "--flag value" or "--flag=value" and returns the other arguments in
// their order. An error does not stop the loop, so one run logs the problems of the whole line,
// and the result is then no value. Options take effect as they are read, so those that were valid
// stay applied even then.
std::optional<std::vector<std::string>> Application::ApplyArguments(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  bool ok = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string flag = arg;
    std::optional<std::string> value;
    // Only the first '=' splits: "--set=KEY=VALUE" leaves "KEY=VALUE" as the value. An argument
    // without the leading dashes stays whole.
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      flag = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (flag != "--data-dir" && flag != "--resources" && flag != "--settings" && flag != "--set") {
      rest.push_back(arg);
      continue;
    }
    if (!value) {
      // A value never starts with "--": "--data-dir --resources" lacks its folder.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        Debug::LogError("Application: " + flag + " needs a value");
        ok = false;
        // The next argument has not been consumed, so it is still read as an option of its own.
        continue;
      }
      value = args[++i];
    }
    // Needed for the "=" form, which skips the check above: "--data-dir=" and
    // "--data-dir=--resources" end here.
    if (value->empty() || value->rfind("--", 0) == 0) {
      Debug::LogError("Application: " + flag + " needs a value" + (value->empty() ? ", not an empty one" : ""));
      ok = false;
      continue;
    }
    if (flag == "--data-dir") {
      SetPersistentDataPath(*value);
    } else if (flag == "--resources") {
      Resources::SetRoot(*value);
    } else if (flag == "--settings") {
      // The load stands left of && so that the file is still read after an earlier error.
      ok = Settings::LoadFile(*value) && ok;
    } else {
      const std::size_t eq = value->find('=');
      // An empty key is refused, but an empty value is allowed. "A=b=c" sets A to "b=c".
      if (eq == std::string::npos || eq == 0) {
        Debug::LogError("Application: --set needs KEY=VALUE");  // the value itself is not shown
        ok = false;
        continue;
      }
      Settings::SetFlag(value->substr(0, eq), value->substr(eq + 1));
    }
  }
  if (!ok) return std::nullopt;
  return rest;
}

// Restores the starting values but keeps the product name and the data folder override, so the
// same folder stays in use. With the caches cleared, that folder is checked again, its failure may
// be logged anew, and the device id is read from its file again.
void Application::Reset() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.deviceIds.clear();
  s.failedFolders.clear();
  s.preparedFolder.clear();
  s.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  s.language.reset();
  s.version.clear();
  s.platform = "Android";
  s.deviceModel.reset();
  s.operatingSystem.reset();
  s.timeZoneName.reset();
  s.regionEnglishName.reset();
  s.targetFrameRate = -1;
  s.openedUrls.clear();
  s.urlOpener = nullptr;
  s.quitRequested = false;
  s.exitCode = 0;
  s.quitHandler = nullptr;
  s.focused = true;
  s.clipboard.clear();
  s.installedApps.clear();
  s.installedQueries.clear();
}

}  // namespace engine
