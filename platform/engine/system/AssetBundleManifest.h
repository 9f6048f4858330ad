// The bundle list of a bundle folder: every bundle's name with its content hash, in list order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AssetBundleManifest {
 public:
  // A name already listed keeps its place and takes the new hash.
  void Add(std::string name, std::string hash);

  std::vector<std::string> GetAllAssetBundles() const;
  std::optional<std::string> GetAssetBundleHash(std::string_view name) const;
  bool empty() const { return entries_.empty(); }

  bool operator==(const AssetBundleManifest&) const = default;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace engine
