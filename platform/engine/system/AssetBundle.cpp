// Bundles are JSON: {"bundle": 1, "assets": [{"name", and one of "text", "sprites" or "bundles"}]}.
// Every field is checked, so a broken or hostile file is refused as a whole.
#include "engine/system/AssetBundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Turns bundle bytes into an in-memory bundle and back into JSON text. LoadFromFile checks the
// file's kind and size, then hands its bytes to LoadFromMemory, which fills a local bundle through
// the public adding methods, so a failure part way returns nothing of it. Those methods go through
// Place, which keeps one rule: a name stands once in order_ and has its content in just one of
// texts_, atlases_ or manifest_. Serialize and the lookups rely on that rule.
constexpr int kFormatVersion = 1;

// An empty list passes, since all_of is true over no elements, so an atlas without sprites still
// loads.
bool IsStringList(const nlohmann::json& node) {
  return node.is_array() && std::all_of(node.begin(), node.end(), [](const auto& v) { return v.is_string(); });
}

std::optional<AssetBundleManifest> ReadManifest(const nlohmann::json& list, std::string& error) {
  if (!list.is_array()) {
    error = "the manifest's \"bundles\" is not a list";
    return std::nullopt;
  }
  AssetBundleManifest manifest;
  std::set<std::string> seen;
  for (const auto& entry : list) {
    // The contains checks must come first, because operator[] on a const json needs the key to
    // exist. With both keys present, a size of 2 rules out further fields.
    if (!entry.is_object() || !entry.contains("name") || !entry.contains("hash") ||
        !entry["name"].is_string() || !entry["hash"].is_string() || entry.size() != 2) {
      error = "a manifest entry is not {\"name\", \"hash\"} texts";
      return std::nullopt;
    }
    const std::string name = entry["name"].get<std::string>();
    // insert gives false for a name already seen; without this test, Add would let a later entry
    // replace the earlier hash unnoticed. An empty hash is accepted.
    if (name.empty() || !seen.insert(name).second) {
      error = "the manifest lists an empty or repeated bundle name";
      return std::nullopt;
    }
    manifest.Add(name, entry["hash"].get<std::string>());
  }
  return manifest;
}

}  // namespace

std::optional<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string& error) {
  if (bytes.size() > kMaxBytes) {
    error = "bundle larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  // With exceptions turned off by the last argument, bad JSON comes back as a discarded value, so
  // even empty input ends in the error below instead of a throw.
  const nlohmann::json root = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a bundle file";
    return std::nullopt;
  }
  const auto version = root.find("bundle");
  // Only the integer 1 passes: 1.0 is parsed as a float and refused.
  if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion) {
    error = "unknown bundle format version";
    return std::nullopt;
  }
  const auto assets = root.find("assets");
  if (assets == root.end() || !assets->is_array()) {
    error = "the bundle has no asset list";
    return std::nullopt;
  }
  AssetBundle bundle;
  for (const auto& asset : *assets) {
    if (!asset.is_object() || asset.size() != 2 || !asset.contains("name") || !asset["name"].is_string()) {
      error = "an asset is not a name with one content";
      return std::nullopt;
    }
    const std::string name = asset["name"].get<std::string>();
    // The adding methods replace an asset of the same name, so a repeat has to be caught before
    // they are called.
    if (name.empty() || bundle.Contains(name)) {
      error = "an empty or repeated asset name";
      return std::nullopt;
    }
    if (asset.contains("text") && asset["text"].is_string()) {
      bundle.AddText(name, asset["text"].get<std::string>());
    } else if (asset.contains("sprites") && IsStringList(asset["sprites"])) {
      bundle.AddSpriteAtlas(name, asset["sprites"].get<std::vector<std::string>>());
    } else if (asset.contains("bundles") && name == kManifestAssetName) {
      // Reached only under the reserved manifest name. ReadManifest has already set error when it
      // returns nothing.
      std::optional<AssetBundleManifest> manifest = ReadManifest(asset["bundles"], error);
      if (!manifest) return std::nullopt;
      bundle.SetManifest(std::move(*manifest));
    } else {
      error = "asset \"" + name + "\" has no readable content";
      return std::nullopt;
    }
  }
  error.clear();
  return bundle;
}

std::optional<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no bundle file " + file.string();
    return std::nullopt;
  }
  // The size is tested before any content is held in memory; a file of exactly 67108864 bytes (64
  // << 20) still passes.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxBytes) {
    error = "bundle file " + file.string() + " is unreadable or too large";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that fails to open has failbit set without eofbit, so it is reported here and not
  // parsed as empty content.
  if (!in.good() && !in.eof()) {
    error = "bundle file " + file.string() + " could not be read";
    return std::nullopt;
  }
  std::optional<AssetBundle> bundle = LoadFromMemory(bytes, error);
  if (!bundle) error = file.string() + ": " + error;
  return bundle;
}

// Prepares a name for new content of any kind. A new name goes to the end; a known one keeps its
// position and loses its old content, so turning text "a" into an atlas in the order a, b leaves
// a, b.
void AssetBundle::Place(const std::string& name) {
  if (!Contains(name)) order_.push_back(name);
  texts_.erase(name);
  atlases_.erase(name);
  if (name == kManifestAssetName) manifest_.reset();
}

void AssetBundle::AddText(std::string name, std::string text) {
  // Must run before the next line, which moves name away.
  Place(name);
  texts_.insert_or_assign(std::move(name), std::move(text));
}

void AssetBundle::AddSpriteAtlas(std::string name, std::vector<std::string> spriteNames) {
  Place(name);
  atlases_.insert_or_assign(std::move(name), std::move(spriteNames));
}

void AssetBundle::SetManifest(AssetBundleManifest manifest) {
  Place(std::string(kManifestAssetName));
  manifest_ = std::move(manifest);
}

bool AssetBundle::Contains(std::string_view name) const {
  return std::find(order_.begin(), order_.end(), name) != order_.end();
}

std::string AssetBundle::Serialize() const {
  nlohmann::json assets = nlohmann::json::array();
  for (const std::string& name : order_) {
    nlohmann::json asset = {{"name", name}};
    if (auto text = texts_.find(name); text != texts_.end()) {
      asset["text"] = text->second;
    } else if (auto atlas = atlases_.find(name); atlas != atlases_.end()) {
      asset["sprites"] = atlas->second;
    } else if (manifest_) {
      nlohmann::json list = nlohmann::json::array();
      for (const std::string& bundle : manifest_->GetAllAssetBundles()) {
        list.push_back({{"name", bundle}, {"hash", manifest_->GetAssetBundleHash(bundle).value_or("")}});
      }
      asset["bundles"] = std::move(list);
    }
    assets.push_back(std::move(asset));
  }
  // Text that is not valid UTF-8 is written with replacement characters; the default handler of
  // dump would throw on it.
  return nlohmann::json{{"bundle", kFormatVersion}, {"assets", std::move(assets)}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> AssetBundle::LoadTextAsset(std::string_view name) const {
  const auto it = texts_.find(name);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

// Searches atlases only, so the name of a text asset gives nothing even though Contains is true
// for it.
std::optional<SpriteAtlas> AssetBundle::LoadSpriteAtlas(std::string_view name) const {
  const auto it = atlases_.find(name);
  if (it == atlases_.end()) return std::nullopt;
  SpriteAtlas atlas(it->first);
  for (const std::string& sprite : it->second) atlas.Add(SpriteRef{sprite, std::nullopt});
  return atlas;
}

}  // namespace engine
