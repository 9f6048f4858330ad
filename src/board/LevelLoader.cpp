// Finds level n: the hot-fix override in the data folder when it is sound, else the shipped level.
#include "board/LevelLoader.h"

#include <filesystem>
#include <utility>

#include "board/LevelData.h"
#include "board/LevelParseResult.h"
#include "board/LevelValidator.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Application.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/Resources.h"

namespace game {

namespace {

// Builds the two places a level can come from and hands the text found there to LevelData::Parse,
// which also validates it. Load tries the override first and falls through to the bundled resource
// when that file is absent, empty, unreadable or refused. Refused text is written to the IO error
// log.
void LogRefusal(const std::string& error) { DebugUtils::LogError(DebugType::IO, error); }

}  // namespace

std::string LevelLoader::ResourcePath(int level) { return "Levels/Level_" + std::to_string(level); }

std::string LevelLoader::OverridePath(int level) {
  return engine::Application::persistentDataPath() + "/Level/level_" + std::to_string(level) +
         ".txt";
}

std::optional<std::string> LevelLoader::ReadOverrideText(int level) {
  const std::filesystem::path path = OverridePath(level);
  engine::FileReadResult read = engine::BoundedFile::Read(path, LevelValidator::kMaxFileBytes);
  if (read.status == engine::FileReadStatus::Missing) return std::nullopt;
  if (!read.ok()) {
    LogRefusal("The level file " + path.string() + " " + read.reason + "; using the shipped level");
    return std::nullopt;
  }
  // An empty file counts as absent; passed on, it would be logged as invalid JSON.
  if (read.bytes.empty()) return std::nullopt;
  return std::move(read.bytes);
}

LevelParseResult LevelLoader::Load(int level) {
  if (const std::optional<std::string> text = ReadOverrideText(level)) {
    LevelParseResult result = LevelData::Parse(*text, OverridePath(level));
    result.fromOverride = result.ok();
    if (result.ok()) return result;
    LogRefusal(result.error + "; using the shipped level");
  }

  const std::string resource = ResourcePath(level);
  // Asked before loading, so that a level number without a resource gets its own error and no log
  // line here.
  if (!engine::Resources::Exists(resource)) {
    LevelParseResult missing;
    missing.error = "Level file \"" + resource + "\": not shipped";
    return missing;
  }
  const std::optional<std::string> text = engine::Resources::LoadText(resource);
  // A resource that yields no text is parsed as an empty string, which is not valid JSON, so it is
  // refused and logged like other broken text.
  LevelParseResult result = LevelData::Parse(text.value_or(std::string()), resource);
  if (!result.ok()) LogRefusal(result.error);
  return result;
}

}  // namespace game
