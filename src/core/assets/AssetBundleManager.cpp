// The atlas bundle's loader: atlases by name, sprites by "atlas/sprite".
#include "core/assets/AssetBundleManager.h"

#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "engine/system/AssetBundle.h"
#include "engine/system/Resources.h"

namespace game {

// Fills a dictionary of sprite atlases from one bundle file and answers sprite lookups from it.
// LoadAssetBundles has to run before Load can find anything, since Awake does no more than claim
// the shared instance. Loading goes entry by entry, so a bad or repeated entry costs that entry
// alone, while a bundle that fails to open leaves atlasDic as it was.
void AssetBundleManager::Awake() { ClaimInstance(); }

void AssetBundleManager::OnDestroy() {
  ReleaseInstance();
}

void AssetBundleManager::LoadAssetBundles() {
  std::string error;
  const std::optional<engine::AssetBundle> bundle =
      engine::AssetBundle::LoadFromFile(engine::Resources::Root() / kAtlasBundle, error);
  if (!bundle) {
    DebugUtils::LogError(DebugType::IO, "Atlas bundle not loaded: " + error);
    return;
  }
  for (const std::string& name : bundle->GetAllAssetNames()) {
    std::optional<engine::SpriteAtlas> atlas = bundle->LoadSpriteAtlas(name);
    if (!atlas) {
      DebugUtils::LogError(DebugType::IO, "Atlas bundle entry \"" + name + "\" is not a sprite atlas");
      continue;
    }
    if (!atlasDic.emplace(name, std::move(*atlas)).second) {
      DebugUtils::LogError(DebugType::IO, "Atlas \"" + name + "\" is loaded already");
    }
  }
}

std::optional<engine::SpriteRef> AssetBundleManager::Load(std::string_view imageName) const {
  const std::size_t last = imageName.find_last_of('/');
  if (last == std::string_view::npos) {
    DebugUtils::LogError(DebugType::IO, "Sprite name \"" + std::string(imageName) + "\" names no atlas");
    return std::nullopt;
  }
  // The last two parts of the name count and earlier ones are dropped: "ui/icons/gold" has its
  // last slash at 8, so head is "ui/icons", the atlas is "icons" and the sprite "gold". With
  // "icons/gold" head holds no slash and is the atlas name itself.
  const std::string_view head = imageName.substr(0, last);
  const std::size_t before = head.find_last_of('/');
  const std::string_view atlasName = before == std::string_view::npos ? head : head.substr(before + 1);
  const auto atlas = atlasDic.find(atlasName);
  if (atlas == atlasDic.end()) {
    DebugUtils::LogError(DebugType::IO, "Atlas \"" + std::string(atlasName) + "\" is not loaded");
    return std::nullopt;
  }
  std::optional<engine::SpriteRef> sprite = atlas->second.GetSprite(imageName.substr(last + 1));
  if (!sprite) DebugUtils::LogError(DebugType::IO, "No sprite \"" + std::string(imageName) + "\"");
  return sprite;
}

}  // namespace game
