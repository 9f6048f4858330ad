// Pictures and list rows of the picture assets.
#include "core/config/SpriteAssetReader.h"

#include "engine/system/Resources.h"

namespace game {

// Turns the JSON of a picture asset into rows and sprites for the IdEntries template, which first
// takes the list from Rows and then passes each row with a text id to Sprite. A bad cell or entry
// costs only itself, while a document of the wrong shape gives nullopt and ends the whole read.
std::optional<engine::SpriteRef> SpriteAssetReader::Sprite(const nlohmann::json& row,
                                                           std::string_view member,
                                                           std::string_view source) {
  const auto cell = row.find(member);
  if (cell == row.end() || cell->is_null()) return std::nullopt;
  if (!cell->is_string()) {
    engine::Debug::LogError(std::string(source) + ": a picture is named by its resource path");
    return std::nullopt;
  }
  return engine::Resources::LoadSprite(cell->get<std::string>());
}

std::optional<std::vector<nlohmann::json>> SpriteAssetReader::Rows(const nlohmann::json& document,
                                                                  std::string_view member,
                                                                  std::string_view source) {
  if (!document.is_object()) {
    engine::Debug::LogError(std::string(source) + ": the asset is not an object");
    return std::nullopt;
  }
  std::vector<nlohmann::json> rows;
  const auto list = document.find(member);
  // Differs from nullopt: the caller gets a valid list with no entries.
  if (list == document.end() || list->is_null()) return rows;  // an empty asset
  if (!list->is_array()) {
    engine::Debug::LogError(std::string(source) + ": \"" + std::string(member) + "\" is not a list");
    return std::nullopt;
  }
  for (const nlohmann::json& row : *list) {
    if (row.is_object()) {
      rows.push_back(row);
    } else if (!row.is_null()) {
      engine::Debug::LogError(std::string(source) + ": an entry that is not an object is left out");
    } else {
      // Kept as a null row: find("id") on it gives end(), so IdEntries logs it as lacking a text
      // id and leaves it out.
      rows.push_back(nullptr);
    }
  }
  return rows;
}

}  // namespace game
