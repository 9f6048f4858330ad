// Sprite atlases by name.
#include "engine/render/SpriteAtlas.h"

#include "engine/system/Resources.h"

namespace engine {

// Builds an atlas by listing a resource folder and loading the sprite of each name, skipping names
// that give none. Folder "A/B" names the atlas "B"; the listing uses "Sprites/A/B", while
// LoadSprite gets "A/B/name" without that prefix.
SpriteAtlas SpriteAtlas::Load(std::string_view folder) {
  const size_t slash = folder.find_last_of('/');
  SpriteAtlas atlas(std::string(slash == std::string_view::npos ? folder : folder.substr(slash + 1)));
  const std::string path = "Sprites/" + std::string(folder);
  for (const std::string& name : Resources::LoadAllNames(path)) {
    if (auto sprite = Resources::LoadSprite(std::string(folder) + "/" + name)) atlas.Add(*sprite);
  }
  return atlas;
}

void SpriteAtlas::Add(SpriteRef sprite) {
  // The key is copied first because the sprite, name included, is moved into the map on the next
  // line.
  std::string key = sprite.name;
  sprites_.insert_or_assign(std::move(key), std::move(sprite));
}

std::optional<SpriteRef> SpriteAtlas::GetSprite(std::string_view spriteName) const {
  const auto it = sprites_.find(spriteName);
  if (it == sprites_.end()) return std::nullopt;
  return it->second;
}

std::vector<SpriteRef> SpriteAtlas::GetSprites() const {
  std::vector<SpriteRef> out;
  out.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) out.push_back(sprite);
  return out;
}

}  // namespace engine
