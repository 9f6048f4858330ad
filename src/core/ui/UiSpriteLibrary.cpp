// The interface-sprite lookup and its asset.
#include "core/ui/UiSpriteLibrary.h"

#include <filesystem>

#include "core/config/JsonAsset.h"
#include "core/config/SpriteAssetReader.h"
#include "engine/system/Debug.h"

namespace game {

// Reads a JSON list of typed sprites into an ordered entry list and answers lookups from a map
// built out of it. Load parses the rows and builds the map before it returns the library, while a
// library filled by hand gets its map on the first lookup, through EnsureLookup. The map is built
// once and then kept, so a later change to the entries shows only after another RebuildLookup.
// Warnings name a type through this switch, and a value outside the enum is printed as its number.
std::string UiSpriteTypeName(UiSpriteType type) {
  switch (type) {
    case UiSpriteType::None:
      return "None";
    case UiSpriteType::NetWorkDisConnection:
      return "NetWorkDisConnection";
  }
  return std::to_string(static_cast<int32_t>(type));
}

std::shared_ptr<UiSpriteLibrary> UiSpriteLibrary::Load(std::string_view path) {
  const auto document = JsonAsset::Load(path);
  if (!document) return nullptr;
  if (!document->is_object()) {
    engine::Debug::LogError(std::string(path) + ": the asset is not an object");
    return nullptr;
  }
  auto library = std::make_shared<UiSpriteLibrary>();
  library->name = std::filesystem::path(std::string(path)).filename().string();
  const auto list = document->find("entries");
  if (list != document->end() && !list->is_null()) {
    if (!list->is_array()) {
      engine::Debug::LogError(std::string(path) + ": \"entries\" is not a list");
      return nullptr;
    }
    for (const nlohmann::json& row : *list) {
      if (row.is_null()) {
        // A null row keeps its slot, so the index in later warnings still counts it; a row left
        // out for a bad type does not, and the entries after it move up by one.
        library->entries.emplace_back(std::nullopt);
        continue;
      }
      // A row that is not an object gets the end iterator, which the next test checks before it
      // reads through it.
      const auto type = row.is_object() ? row.find("type") : row.end();
      if (type == row.end() || !type->is_number_integer()) {
        engine::Debug::LogError(std::string(path) + ": an entry without a whole-number type is left out");
        continue;
      }
      library->entries.emplace_back(
          Entry{static_cast<UiSpriteType>(type->get<int32_t>()), SpriteAssetReader::Sprite(row, "sprite", path)});
    }
  }
  library->RebuildLookup();
  return library;
}

void UiSpriteLibrary::RebuildLookup() {
  // An empty map, not an absent one: even without a usable entry the lookup counts as built, so
  // EnsureLookup does not rebuild it and repeat the warnings on every query.
  _byType.emplace();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::optional<Entry>& entry = entries[i];
    if (!entry || entry->type == UiSpriteType::None) continue;
    // Tested before the duplicate check, so an entry without a picture does not claim its type and
    // a later one with a picture is still taken.
    if (!entry->sprite) {
      engine::Debug::LogWarning("UiSpriteLibrary '" + name + "': entry at index " + std::to_string(i) +
                                " (" + UiSpriteTypeName(entry->type) + ") has no sprite assigned.");
      continue;
    }
    if (_byType->contains(entry->type)) {
      engine::Debug::LogWarning("UiSpriteLibrary '" + name + "': duplicate type '" +
                                UiSpriteTypeName(entry->type) + "' — keeping the first assignment.");
      continue;
    }
    _byType->emplace(entry->type, *entry->sprite);
  }
}

void UiSpriteLibrary::EnsureLookup() {
  if (!_byType) RebuildLookup();
}

std::optional<engine::SpriteRef> UiSpriteLibrary::GetSprite(UiSpriteType type) {
  if (type == UiSpriteType::None) return std::nullopt;
  EnsureLookup();
  const auto found = _byType->find(type);
  if (found == _byType->end()) return std::nullopt;
  return found->second;
}

bool UiSpriteLibrary::TryGetSprite(UiSpriteType type, std::optional<engine::SpriteRef>& sprite) {
  // Cleared first, so a false result does not leave the caller's earlier sprite in place.
  sprite.reset();
  if (type == UiSpriteType::None) return false;
  sprite = GetSprite(type);
  return sprite.has_value();
}

bool UiSpriteLibrary::HasEntry(UiSpriteType type) {
  if (type == UiSpriteType::None) return false;
  EnsureLookup();
  return _byType->contains(type);
}

}  // namespace game
