// The bundle list kept in list order; lists are short, so lookups walk it.
#include "engine/system/AssetBundleManifest.h"

#include <algorithm>

namespace engine {

// Keeps name and hash pairs in a vector where Add leaves each name at most once, so
// GetAssetBundleHash can stop at its first match; adding a, b and then a again gives a with the
// newer hash, then b, and an unlisted name gives nothing.
void AssetBundleManifest::Add(std::string name, std::string hash) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == name; });
  if (it != entries_.end()) {
    it->second = std::move(hash);
    return;
  }
  entries_.emplace_back(std::move(name), std::move(hash));
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [name, hash] : entries_) names.push_back(name);
  return names;
}

std::optional<std::string> AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
  for (const auto& [listed, hash] : entries_) {
    if (listed == name) return hash;
  }
  return std::nullopt;
}

}  // namespace engine
