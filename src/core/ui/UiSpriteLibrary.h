// Interface pictures by UiSpriteType, with a lookup built from the listed entries.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/UiSpriteType.h"
#include "engine/render/SpriteRef.h"

namespace game {

class UiSpriteLibrary {
 public:
  static constexpr std::string_view ResourcePath = "Config/UiSprites/UiSpriteLibrary";

  struct Entry {
    UiSpriteType type = UiSpriteType::None;
    std::optional<engine::SpriteRef> sprite;
  };

  // The asset's name, in the warnings.
  std::string name;
  // A null entry in the asset stays as none and is skipped by the lookup.
  std::vector<std::optional<Entry>> entries;

  // The asset at the path with its lookup built; null when it is missing, null with an error
  // line when it is not an entry list.
  static std::shared_ptr<UiSpriteLibrary> Load(std::string_view path = ResourcePath);

  // Rebuilds the lookup from `entries`: null and None entries are skipped silently, entries
  // without a picture and repeated types with a warning (the first assignment stays).
  void RebuildLookup();
  void EnsureLookup();

  // None for UiSpriteType::None and for a type without an entry.
  std::optional<engine::SpriteRef> GetSprite(UiSpriteType type);
  bool TryGetSprite(UiSpriteType type, std::optional<engine::SpriteRef>& sprite);
  bool HasEntry(UiSpriteType type);

 private:
  std::optional<std::map<UiSpriteType, engine::SpriteRef>> _byType;
};

}  // namespace game
