// Resource bundles: what is written reads back the same, and anything malformed is refused whole.
#include "engine/system/AssetBundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/ScopedTempDir.h"

namespace {

using engine::AssetBundle;
using engine::AssetBundleManifest;

// Builds one small bundle and sends it through Serialize and back, from memory and from a file,
// then feeds the loader input it must turn down. Sample() supplies both good cases, so the
// expected names, sprites and hashes are the ones it adds. A refused load gives an empty result
// and puts its reason in the caller's error string.
AssetBundle Sample() {
  AssetBundle bundle;
  bundle.AddText("version", "1.0.8");
  bundle.AddSpriteAtlas("Elements2", {"red", "blue"});
  AssetBundleManifest manifest;
  manifest.Add("lua/lua.ab", "h1");
  manifest.Add("levelinfo/levelinfo.ab", "h2");
  bundle.SetManifest(manifest);
  return bundle;
}

TEST(AssetBundle, ReadsBackWhatWasWritten) {
  std::string error;
  const std::optional<AssetBundle> read = AssetBundle::LoadFromMemory(Sample().Serialize(), error);
  ASSERT_TRUE(read) << error;
  // Names come back in the order they were added, and the manifest is listed under its own fixed
  // name beside the other assets.
  EXPECT_EQ(read->GetAllAssetNames(), (std::vector<std::string>{"version", "Elements2", "AssetBundleManifest"}));
  EXPECT_EQ(read->LoadTextAsset("version"), "1.0.8");
  // A lookup checks the kind of asset as well as its name, so an atlas asked for as text gives
  // nothing.
  EXPECT_EQ(read->LoadTextAsset("Elements2"), std::nullopt);
  const std::optional<engine::SpriteAtlas> atlas = read->LoadSpriteAtlas("Elements2");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->spriteCount(), 2);
  EXPECT_TRUE(atlas->GetSprite("blue"));
  const std::optional<AssetBundleManifest> manifest = read->LoadManifest();
  ASSERT_TRUE(manifest);
  // The order is that of the Add calls; sorting would put levelinfo before lua.
  EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"lua/lua.ab", "levelinfo/levelinfo.ab"}));
  EXPECT_EQ(manifest->GetAssetBundleHash("levelinfo/levelinfo.ab"), "h2");
  EXPECT_EQ(manifest->GetAssetBundleHash("other"), std::nullopt);
}

TEST(AssetBundle, RefusesMalformedFiles) {
  // Each entry breaks one rule: valid JSON, an object at the root, a version of 1, an assets
  // array, a non-empty unique name, exactly one payload of the right type, and bundles only under
  // the manifest's name, each with a hash and listed once.
  const char* cases[] = {
      "",
      "not json",
      "[]",
      R"({"assets": []})",
      R"({"bundle": 2, "assets": []})",
      R"({"bundle": 1})",
      R"({"bundle": 1, "assets": {}})",
      R"({"bundle": 1, "assets": [{"text": "no name"}]})",
      R"({"bundle": 1, "assets": [{"name": "a"}]})",
      R"({"bundle": 1, "assets": [{"name": "a", "text": 5}]})",
      R"({"bundle": 1, "assets": [{"name": "a", "text": "x", "sprites": []}]})",
      R"({"bundle": 1, "assets": [{"name": "a", "text": "x"}, {"name": "a", "text": "y"}]})",
      R"({"bundle": 1, "assets": [{"name": "", "text": "x"}]})",
      R"({"bundle": 1, "assets": [{"name": "a", "sprites": ["x", 1]}]})",
      R"({"bundle": 1, "assets": [{"name": "other", "bundles": []}]})",
      R"({"bundle": 1, "assets": [{"name": "AssetBundleManifest", "bundles": [{"name": "a"}]}]})",
      R"({"bundle": 1, "assets": [{"name": "AssetBundleManifest", "bundles": [{"name": "a", "hash": "1"}, {"name": "a", "hash": "2"}]}]})",
  };
  for (const char* text : cases) {
    // A fresh string for each case, so a reason left by the previous one can't satisfy the check
    // below.
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(AssetBundle, FilesThatAreMissingOrTooLargeAreRefused) {
  testing_support::ScopedTempDir dir;
  std::string error;
  EXPECT_FALSE(AssetBundle::LoadFromFile(dir.path() / "absent.ab", error));
  EXPECT_NE(error.find("absent.ab"), std::string::npos);

  const auto big = dir.path() / "big.ab";
  // Seeking to kMaxBytes and writing one byte makes the file kMaxBytes + 1 long without writing
  // what comes before. The temporary stream closes at the end of the statement, so the data is on
  // file before the load.
  std::ofstream(big, std::ios::binary).seekp(static_cast<std::streamoff>(AssetBundle::kMaxBytes)) << 'x';
  EXPECT_FALSE(AssetBundle::LoadFromFile(big, error));

  const auto good = dir.path() / "good.ab";
  std::ofstream(good, std::ios::binary) << Sample().Serialize();
  EXPECT_TRUE(AssetBundle::LoadFromFile(good, error)) << error;
}

}  // namespace
