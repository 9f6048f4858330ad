// The tagged logging facade.
#include "core/log/LogManager.h"

#include <exception>

#include "core/text/CompositeFormat.h"
#include "core/log/LogManagerDestroyer.h"
#include "encoding/Utf8.h"
#include "engine/objects/GameObject.h"

namespace game {
// A log call sets the logger up on first use, then cuts the text, fills in the arguments and
// passes the line to DebugUtils::Log. The instance only marks that the setup has happened; it is
// made after the carrier object, so a failed setup leaves it null and the next call tries again.
// _locker guards the instance and is recursive because Init holds it while CreateInstance takes it
// again.
LogManager::LogManager() = default;

void LogManager::Init() {
  if (!_enabled) return;
  std::lock_guard<std::recursive_mutex> lock(_locker);
  if (_instance) return;
  CreateInstance();
}

void LogManager::CreateInstance() {
  std::lock_guard<std::recursive_mutex> lock(_locker);
  try {
    engine::GameObject& carrier = engine::GameObject::Create("[ LOG MANAGER ]");
    carrier.AddComponent<LogManagerDestroyer>();
    _instance = std::make_unique<LogManager>();
  } catch (const std::exception& e) {
    // Goes to DebugUtils directly: Log would find no instance here and start the setup again.
    DebugUtils::LogError(DebugType::Other, std::string("Error on initing LogManager:") + e.what());
  }
}

void LogManager::Log(std::string_view message, const std::optional<Arguments>& arguments,
                     [[maybe_unused]] engine::LogType type) {
  if (!_enabled) return;
  try {
    if (!HasInstance()) Init();
    if (!HasInstance()) return;
    if (!_logToConsole) return;
    DebugUtils::Log(DebugType::Other, LineFor(message, arguments));
  } catch (...) {
    // A log line is never worth failing its caller.
  }
}

std::string LogManager::LineFor(std::string_view message, const std::optional<Arguments>& arguments) {
  // The cut comes before the arguments, so long arguments can still push the finished line past
  // kMaxMessageLength, and a placeholder beyond the cut is lost with its argument.
  std::string cut = encoding::Utf8::TruncateUtf16(message, kMaxMessageLength);
  if (!arguments) return cut;
  std::optional<std::string> filled = CompositeFormat::Apply(cut, *arguments);
  return filled ? std::move(*filled) : cut;
}

void LogManager::EnableNativeLogs() { Init(); }

void LogManager::SetAutoSaveInterval([[maybe_unused]] int interval_ms) { Init(); }

bool LogManager::HasInstance() {
  std::lock_guard<std::recursive_mutex> lock(_locker);
  return _instance != nullptr;
}

void LogManager::Reset() {
  std::lock_guard<std::recursive_mutex> lock(_locker);
  _instance.reset();
  _enabled = true;
  _logToConsole = true;
}

std::string LogManager::Join(std::string_view tag, std::string_view message) {
  std::string line;
  line.reserve(tag.size() + 1 + message.size());
  line.append(tag).append(" ").append(message);
  return line;
}

}  // namespace game
