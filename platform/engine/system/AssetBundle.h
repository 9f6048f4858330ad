// A resource bundle: one file of named assets (text assets, sprite atlases, and in the bundle
// list the manifest of the other bundles). Bundles may come from a download, so reading is strict.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/AssetBundleManifest.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class AssetBundle {
 public:
  // Name of the manifest asset in a bundle list.
  static constexpr std::string_view kManifestAssetName = "AssetBundleManifest";
  // Larger files are refused unread.
  static constexpr std::size_t kMaxBytes = 64u << 20;

  // Nothing when the bytes are not a well-formed bundle; error then says why.
  static std::optional<AssetBundle> LoadFromMemory(std::string_view bytes, std::string& error);
  // A missing, unreadable, oversized or malformed file gives nothing and the reason.
  static std::optional<AssetBundle> LoadFromFile(const std::filesystem::path& file, std::string& error);

  // Building a bundle (tools and tests); a name already used is replaced in place.
  void AddText(std::string name, std::string text);
  void AddSpriteAtlas(std::string name, std::vector<std::string> spriteNames);
  void SetManifest(AssetBundleManifest manifest);
  std::string Serialize() const;

  // In the order the bundle holds them.
  std::vector<std::string> GetAllAssetNames() const { return order_; }
  bool Contains(std::string_view name) const;
  std::optional<std::string> LoadTextAsset(std::string_view name) const;
  // The atlas's sprites carry no image file; they are drawn as generated shapes.
  std::optional<SpriteAtlas> LoadSpriteAtlas(std::string_view name) const;
  std::optional<AssetBundleManifest> LoadManifest() const { return manifest_; }

 private:
  void Place(const std::string& name);

  std::vector<std::string> order_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, std::vector<std::string>, std::less<>> atlases_;
  std::optional<AssetBundleManifest> manifest_;
};

}  // namespace engine
