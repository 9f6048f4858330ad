// The atlas bundle loader: atlases by their asset names, sprites by "atlas/sprite", and the
// caller errors it logs rather than crashes on. Also the advertising base's one ordinary call.
#include "core/assets/AssetBundleManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <type_traits>

#include "core/assets/BaseAdManager.h"
#include "engine/system/AssetBundle.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "support/EngineFixture.h"
#include "support/ScopedTempDir.h"

namespace {

using game::AssetBundleManager;

// Each test gets an empty temporary directory as the engine's resource root, so the manager finds
// just what the test wrote there. A test writes its bundle first, or leaves it out on purpose,
// then adds the manager to a new object and calls LoadAssetBundles. The destructor body resets the
// root before the member directory is destroyed, so the engine is not left pointing at a deleted
// path.
class AssetBundleManagerTest : public testing_support::EngineFixture {
 protected:
  AssetBundleManagerTest() { engine::Resources::SetRoot(root.path()); }
  ~AssetBundleManagerTest() override { engine::Resources::SetRoot({}); }

  void WriteBundle(const engine::AssetBundle& bundle) {
    // An output stream does not create missing directories, so without this step the write would
    // fail silently and the load would report a missing bundle.
    std::filesystem::create_directories(root.path() / "AssetBundles");
    std::ofstream(root.path() / AssetBundleManager::kAtlasBundle, std::ios::binary) << bundle.Serialize();
  }

  testing_support::ScopedTempDir root;
};

TEST_F(AssetBundleManagerTest, LoadsEveryAtlasAndFindsSpritesByAtlasAndName) {
  engine::AssetBundle bundle;
  bundle.AddSpriteAtlas("Room", {"bed", "lamp"});
  bundle.AddSpriteAtlas("Wall", {"lamp"});
  bundle.AddText("notes", "not an atlas");
  WriteBundle(bundle);
  AssetBundleManager& manager = engine::GameObject::Create("Bundles").AddComponent<AssetBundleManager>();
  EXPECT_EQ(AssetBundleManager::Instance(), &manager);
  manager.LoadAssetBundles();
  EXPECT_EQ(manager.atlasDic.size(), 2u);
  EXPECT_TRUE(log.Contains("\"notes\" is not a sprite atlas"));

  EXPECT_EQ(manager.Load("Room/bed")->name, "bed");
  // The last two parts of a path decide the lookup: this one asks atlas "Wall" for "lamp", and the
  // folders before them are ignored.
  EXPECT_EQ(manager.Load("Sprites/Castle/Wall/lamp")->name, "lamp");
  // "bed" exists in "Room", so a null here shows that a miss in the named atlas does not fall back
  // to the others.
  EXPECT_FALSE(manager.Load("Wall/bed"));
  EXPECT_FALSE(manager.Load("bed"));
  EXPECT_TRUE(log.Contains("names no atlas"));
  EXPECT_FALSE(manager.Load("Attic/bed"));
  EXPECT_TRUE(log.Contains("\"Attic\" is not loaded"));

  manager.LoadAssetBundles();  // a second load keeps the atlases it has
  EXPECT_EQ(manager.atlasDic.size(), 2u);
  EXPECT_TRUE(log.Contains("\"Room\" is loaded already"));
}

TEST_F(AssetBundleManagerTest, AMissingOrBrokenBundleIsLoggedAndLoadsNothing) {
  AssetBundleManager& manager = engine::GameObject::Create("Bundles").AddComponent<AssetBundleManager>();
  manager.LoadAssetBundles();
  EXPECT_TRUE(log.Contains("Atlas bundle not loaded"));
  std::filesystem::create_directories(root.path() / "AssetBundles");
  std::ofstream(root.path() / AssetBundleManager::kAtlasBundle) << "{broken";
  manager.LoadAssetBundles();
  EXPECT_TRUE(manager.atlasDic.empty());
}

// A minimal concrete back end with empty actions. The rewarded video alone answers true, so a call
// that reached the wrong query would show in the test.
class CountingAds : public game::BaseAdManager {
 public:
  void RequestBanner() override {}
  void RequestRewardVideo() override {}
  void RequestInterstitial() override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void DestroyBanner() override {}
  void ShowRewardVideo() override {}
  void ShowInterstitial() override {}
  bool IsInterstitialLoaded() override { return false; }
  bool IsRewardVideoLoaded() override { return true; }
  bool IsBannerLoaded() override { return false; }
};

TEST_F(AssetBundleManagerTest, AnAdvertisingBackEndDerivesFromTheAbstractBase) {
  static_assert(std::is_abstract_v<game::BaseAdManager>);
  CountingAds& ads = engine::GameObject::Create("Ads").AddComponent<CountingAds>();
  game::BaseAdManager& base = ads;
  base.GiveVideoReward();
  EXPECT_TRUE(base.IsRewardVideoLoaded());
  EXPECT_FALSE(base.IsBannerLoaded());
}

}  // namespace
