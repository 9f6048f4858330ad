// Finds level n: the hot-fix override in the data folder when it is sound, else the shipped level.
#include "board/LevelLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "board/LevelData.h"
#include "board/LevelParseResult.h"
#include "core/DebugType.h"
#include "core/DebugUtils.h"
#include "engine/Application.h"
#include "engine/Resources.h"

namespace game {

namespace {

void LogRefusal(const std::string& error) { DebugUtils::LogError(DebugType::IO, error); }

}  // namespace

std::string LevelLoader::ResourcePath(int level) { return "Levels/Level_" + std::to_string(level); }

std::string LevelLoader::OverridePath(int level) {
  return engine::Application::persistentDataPath() + "/Level/level_" + std::to_string(level) +
         ".txt";
}

std::optional<std::string> LevelLoader::ReadOverrideText(int level) {
  const std::filesystem::path path = OverridePath(level);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) return std::nullopt;
  return text;
}

LevelParseResult LevelLoader::Load(int level) {
  if (const std::optional<std::string> text = ReadOverrideText(level)) {
    LevelParseResult result = LevelData::Parse(*text, OverridePath(level));
    result.fromOverride = result.ok();
    if (result.ok()) return result;
    LogRefusal(result.error + "; using the shipped level");
  }

  const std::string resource = ResourcePath(level);
  if (!engine::Resources::Exists(resource)) {
    LevelParseResult missing;
    missing.error = "Level file \"" + resource + "\": not shipped";
    return missing;
  }
  const std::optional<std::string> text = engine::Resources::LoadText(resource);
  LevelParseResult result = LevelData::Parse(text.value_or(std::string()), resource);
  if (!result.ok()) LogRefusal(result.error);
  return result;
}

}  // namespace game
