// Stored settings held as one JSON object. Loaded on first use from the current data folder,
// and again whenever the data folder changes.
#include "engine/system/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/system/Application.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/Debug.h"
#include "engine/loop/WallClock.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kFileName = "prefs.json";
// Stored settings are small values; a larger file was not written by us.
constexpr std::size_t kMaxFileBytes = 4 * BoundedFile::kMiB;

struct State {
  // Recursive: loading logs, and a log listener on this thread may read a setting.
  std::recursive_mutex mutex;
  std::mutex saveMutex;  // one save at a time, so an older snapshot never lands last
  nlohmann::json values = nlohmann::json::object();
  std::optional<fs::path> loadedFrom;
};

State& GetState() {
  static State state;
  return state;
}

// Keeps an unreadable file for inspection instead of overwriting it on the next save.
void MoveAside(const fs::path& file, const std::string& why) {
  const fs::path aside = file.string() + ".corrupt-" + std::to_string(WallClock::UnixSeconds());
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    Debug::LogError("PlayerPrefs: " + file.string() + " " + why + " and could not be moved aside (" +
                    ec.message() + "); starting empty");
  } else {
    Debug::LogError("PlayerPrefs: " + file.string() + " " + why + "; moved to " + aside.string() +
                    ", starting empty");
  }
}

bool IsStorable(const nlohmann::json& v) {
  if (v.is_string() || v.is_number_float()) return true;
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
  }
  return false;
}

nlohmann::json ReadFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return nlohmann::json::object();
  const FileReadResult read = BoundedFile::Read(file, kMaxFileBytes);
  if (!read.ok()) {
    MoveAside(file, read.reason);
    return nlohmann::json::object();
  }
  nlohmann::json doc = nlohmann::json::parse(read.bytes, nullptr, false);
  if (!doc.is_object()) {
    MoveAside(file, "is not a settings object");
    return nlohmann::json::object();
  }
  for (auto it = doc.begin(); it != doc.end();) {
    if (IsStorable(it.value())) {
      ++it;
    } else {
      Debug::LogWarning("PlayerPrefs: key \"" + it.key() + "\" holds no int, float or string; dropped");
      it = doc.erase(it);
    }
  }
  return doc;
}

// The values of the current data folder, loading them if needed. Caller holds the lock.
nlohmann::json& Values(State& s) {
  const fs::path file = fs::path(Application::persistentDataPath()) / kFileName;
  if (s.loadedFrom != file) {
    s.values = ReadFile(file);
    s.loadedFrom = file;
  }
  return s.values;
}

template <typename Check>
const nlohmann::json* Lookup(nlohmann::json& values, std::string_view key, Check check) {
  const auto it = values.find(key);
  if (it == values.end() || !check(*it)) return nullptr;
  return &*it;
}

}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  const auto* v = Lookup(Values(s), key, [](const auto& j) { return j.is_string(); });
  return v ? v->template get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  Values(s)[std::string(key)] = std::string(value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  const auto* v = Lookup(Values(s), key, [](const auto& j) { return j.is_number_integer(); });
  return v ? v->template get<int>() : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  Values(s)[std::string(key)] = value;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  const auto* v = Lookup(Values(s), key, [](const auto& j) { return j.is_number_float(); });
  if (!v) return defaultValue;
  const double d = v->template get<double>();
  // A stored value beyond float's range (hand-edited file) would not convert; read it as the default.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return defaultValue;
  return static_cast<float>(d);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  if (!std::isfinite(value)) {
    // JSON has no NaN or infinity; refuse rather than store something that reads back wrong.
    Debug::LogError("PlayerPrefs: float for \"" + std::string(key) + "\" is not finite; not stored");
    return;
  }
  Values(s)[std::string(key)] = static_cast<double>(value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  return Values(s).contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  auto& values = Values(s);
  if (const auto it = values.find(key); it != values.end()) values.erase(it);
}

void PlayerPrefs::DeleteAll() {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  Values(s) = nlohmann::json::object();
}

bool PlayerPrefs::Save() {
  State& s = GetState();
  std::lock_guard<std::mutex> saving(s.saveMutex);
  std::string text;
  fs::path file;
  {
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    const auto& values = Values(s);
    file = *s.loadedFrom;
    // Invalid UTF-8 cannot go into JSON as it is; it is replaced rather than failing the save.
    text = values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  }
  return AtomicFile::Write(file, text);
}

void PlayerPrefs::Reload() {
  State& s = GetState();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.loadedFrom.reset();
  s.values = nlohmann::json::object();
}

}  // namespace engine
