// Sprite atlases from the bundle file "AssetBundles/atlas.ab", looked up by "atlas/sprite".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRef.h"

namespace game {

class AssetBundleManager : public engine::Component, public SingletonComponent<AssetBundleManager> {
 public:
  // Under the resources root.
  static constexpr std::string_view kAtlasBundle = "AssetBundles/atlas.ab";

  static AssetBundleManager* Instance() { return Current(); }

  std::map<std::string, engine::SpriteAtlas, std::less<>> atlasDic;
  // Not used.
  std::optional<engine::SpriteAtlas> imageAtlas;

  // Every atlas of the bundle into atlasDic; a name already there is logged and kept.
  void LoadAssetBundles();
  // "atlas/sprite" (more leading parts allowed). A name without "/", an atlas not loaded or a
  // sprite it lacks gives nothing and a log line.
  std::optional<engine::SpriteRef> Load(std::string_view imageName) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
