// Layered settings. The JSON layers accept plain values only; a number or boolean reads as its
// JSON text, so every setting is a string to its user.
#include "engine/system/Settings.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/system/BoundedFile.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using Layer = std::map<std::string, std::string, std::less<>>;

// Answers a lookup from the first layer that holds the key, and fills the lowest layer, the
// defaults, on first need. All layers sit in one process-wide state behind one mutex, which is
// held only for map access and never while files are read or messages logged. Flags and the
// settings file are pushed in by their setters, the environment is asked afresh at each lookup,
// and the defaults are cached together with the resources root they came from.
struct State {
  std::mutex mutex;
  Layer flags;
  Layer file;
  std::optional<Layer> defaults;
  fs::path defaultsRoot;
};

State& GetState() {
  static State state;
  return state;
}

// `source` names the layer in log lines; keys may be shown, values never.
std::optional<Layer> ParseLayer(const std::string& text, const std::string& source) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // the check below covers syntax errors too.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    Debug::LogError("Settings: " + source + " is not a JSON object");
    return std::nullopt;
  }
  Layer layer;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      layer[key] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      // The number 8080 becomes "8080" and true becomes "true".
      layer[key] = value.dump();
    } else {
      Debug::LogWarning("Settings: " + source + " key \"" + key + "\" is not a plain value; ignored");
    }
  }
  return layer;
}

// Read outside the lock: loading logs, and a log listener may itself ask for a setting.
Layer LoadDefaults() {
  const auto text = Resources::LoadText("Settings/Defaults");
  return text ? ParseLayer(*text, "Settings/Defaults").value_or(Layer{}) : Layer{};
}

std::optional<std::string> Find(const Layer& layer, std::string_view key) {
  const auto it = layer.find(key);
  if (it == layer.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::optional<std::string> Settings::Get(std::string_view key) {
  State& s = GetState();
  // Taken before the defaults are loaded: if the root changes meanwhile, the cache is stamped with
  // the old root and the next lookup reads again.
  const fs::path root = Resources::Root();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto v = Find(s.flags, key)) return v;
  }
  // A variable set to an empty text still counts as found and hides the lower layers.
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto v = Find(s.file, key)) return v;
    // A missing defaults file is cached as an empty layer, so it is not searched for and logged at
    // each lookup.
    if (s.defaults && s.defaultsRoot == root) return Find(*s.defaults, key);
  }
  Layer defaults = LoadDefaults();
  auto value = Find(defaults, key);
  std::lock_guard<std::mutex> lock(s.mutex);
  s.defaults = std::move(defaults);
  s.defaultsRoot = root;
  return value;
}

void Settings::SetFlag(std::string key, std::string value) {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.flags[std::move(key)] = std::move(value);
}

bool Settings::LoadFile(const fs::path& file) {
  const FileReadResult read = BoundedFile::Read(file, kMaxFileBytes);
  if (!read.ok()) {
    Debug::LogError("Settings: the settings file " + file.string() + " " + read.reason);
    return false;
  }
  auto layer = ParseLayer(read.bytes, "the settings file " + file.string());
  if (!layer) return false;
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Reached only after a full parse, so a failed load leaves the earlier file's values in force.
  s.file = std::move(*layer);
  return true;
}

std::string Settings::EnvironmentName(std::string_view key) {
  std::string name = "GILDMERE_";
  for (const char c : key) {
    if (c >= 'a' && c <= 'z') {
      name += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
    } else {
      // "server.port" gives GILDMERE_SERVER_PORT, and so does "server-port": keys differing only
      // in such characters share a variable.
      name += '_';
    }
  }
  return name;
}

void Settings::Reset() {
  State& s = GetState();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.flags.clear();
  s.file.clear();
  s.defaults.reset();
}

}  // namespace engine
