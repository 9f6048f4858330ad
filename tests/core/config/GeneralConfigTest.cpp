// The static configuration: settings-backed addresses and key, the friend-request price, and the
// tables Load builds.
#include "core/config/GeneralConfig.h"

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/system/Resources.h"
#include "engine/system/Settings.h"
#include "support/EngineFixture.h"
#include "support/ScopedTempDir.h"

namespace {

using game::GeneralConfig;
using game::UIType;

class GeneralConfigTest : public testing_support::EngineFixture {
 protected:
  // Settings, resource root and game data are static and shared by the tests in this process, so
  // each test puts them back. GameConfig gets a new default document rather than just a cleared
  // field, because one test leaves the pointer null.
  ~GeneralConfigTest() override {
    engine::Settings::Reset();
    engine::Resources::SetRoot({});
    GeneralConfig::GameConfig = std::make_shared<game::Config>();
  }
};

TEST_F(GeneralConfigTest, TheFriendRequestPriceComesFromTheGameDataWhenItHasOne) {
  // The price is asked for in three states: 250 from the default document, 400 once the section is
  // replaced, and 250 again with no document at all, which shows that a null GameConfig is handled
  // with a built-in fallback.
  EXPECT_EQ(GeneralConfig::FriendRequestCoinCost(), 250);
  GeneralConfig::GameConfig->FriendShip = game::FriendShipConfig{400};
  EXPECT_EQ(GeneralConfig::FriendRequestCoinCost(), 400);
  GeneralConfig::GameConfig.reset();
  EXPECT_EQ(GeneralConfig::FriendRequestCoinCost(), 250);
}

TEST_F(GeneralConfigTest, KeysAndAddressesAreSettings) {
  EXPECT_EQ(GeneralConfig::GetAPIKey(), "Ra4Tq7Wm1Zc8Hv3Ue6Pk0Ys5Ln2Dx9F");
  // A flag set at run time takes precedence over the value read before it, and the next call sees
  // it without a reload.
  engine::Settings::SetFlag("account.apiKey", "local-key");
  engine::Settings::SetFlag("account.baseUrl", "https://accounts.example");
  EXPECT_EQ(GeneralConfig::GetAPIKey(), "local-key");
  // The base address from the settings gets the fixed API path appended. Both values of the
  // argument give the same address here.
  EXPECT_EQ(GeneralConfig::GetUserManagementURL(true), "https://accounts.example/velmira/api/v1/");
  EXPECT_EQ(GeneralConfig::GetUserManagementURL(false), "https://accounts.example/velmira/api/v1/");
  EXPECT_EQ(GeneralConfig::SupportURL(), "");
  // The key's value must stay out of the log, even though the next test wants the setting's name
  // there when it is missing.
  EXPECT_FALSE(log.Contains("local-key"));
}

TEST_F(GeneralConfigTest, AMissingKeyIsNamedButNotGuessed) {
  testing_support::ScopedTempDir empty;
  // The root is moved to an empty directory and the settings are reset, so no configured value
  // remains. The lookup then gives an empty string and logs the setting's name.
  engine::Resources::SetRoot(empty.path());
  engine::Settings::Reset();
  EXPECT_EQ(GeneralConfig::GetAPIKey(), "");
  EXPECT_TRUE(log.Contains("account.apiKey"));
}

TEST_F(GeneralConfigTest, TheStoreIsMyket) {
  EXPECT_EQ(GeneralConfig::StoreType(), game::StoreType::Myket);
  // The number is pinned as well as the name, so reordering the enumerators would fail here.
  EXPECT_EQ(static_cast<int>(GeneralConfig::StoreType()), 5);
  EXPECT_EQ(GeneralConfig::GetStoreName(), "Myket");
}

TEST_F(GeneralConfigTest, LoadBuildsEveryTable) {
  GeneralConfig::Load();
  EXPECT_EQ(GeneralConfig::ElementPictures.size(), 66u);
  EXPECT_EQ(GeneralConfig::UIPictures.size(), 31u);
  EXPECT_EQ(GeneralConfig::SkillPictures.size(), 7u);
  EXPECT_EQ(GeneralConfig::CreaterPictures.size(), 12u);
  EXPECT_EQ(GeneralConfig::CreaterTexturePictures.size(), 4u);
  EXPECT_EQ(GeneralConfig::ItemCollect.size(), 5u);
  // Codes 301 and 303 share one picture, and 302 and 304 share another. The last comparison makes
  // sure that the two pairs differ, which equal or empty entries throughout would not.
  EXPECT_EQ(GeneralConfig::ElementPictures.at(301), GeneralConfig::ElementPictures.at(303));
  EXPECT_EQ(GeneralConfig::ElementPictures.at(302), GeneralConfig::ElementPictures.at(304));
  EXPECT_NE(GeneralConfig::ElementPictures.at(301), GeneralConfig::ElementPictures.at(302));
  EXPECT_EQ(GeneralConfig::ElementPictures.at(1)->name, "green");
  // Every bramble level has its own picture, so a bramble shows what is left of it.
  const std::pair<int, const char*> brambles[] = {
      {10000, "green_bramble_0"}, {11000, "green_bramble_1"},
      {12000, "red_bramble_0"},   {13000, "red_bramble_1"}};
  for (const auto& [code, name] : brambles) {
    // Presence and value are asserted separately, since a code can be in the table with an empty
    // sprite, and reading the name of that would be undefined behaviour.
    ASSERT_TRUE(GeneralConfig::ElementPictures.contains(code)) << code;
    ASSERT_TRUE(GeneralConfig::ElementPictures.at(code).has_value()) << code;
    EXPECT_EQ(GeneralConfig::ElementPictures.at(code)->name, name);
  }
  EXPECT_EQ(GeneralConfig::ElementPictures.at(-3)->name, "col");
  EXPECT_EQ(GeneralConfig::UIPictures.at(UIType::Hard_buttonRuZhan)->name, "button_ruzhan_cjkn");
  EXPECT_EQ(GeneralConfig::UIPictures.at(UIType::Vase)->name, "icon_collect_huaping");
  // A type without a picture has no key at all, so code reading the table must check for it before
  // calling at(), which throws for a missing key.
  for (UIType none : {UIType::Easy_GameLeft, UIType::Hard_GameRight}) {
    EXPECT_FALSE(GeneralConfig::UIPictures.contains(none));
  }
  EXPECT_NE(GeneralConfig::AvatarDataCollection, nullptr);
  EXPECT_NE(GeneralConfig::FrameDataCollection, nullptr);
  EXPECT_NE(GeneralConfig::UiSpriteLibrary, nullptr);
  // Load reports failures under this tag, as the test with missing assets shows, so its absence
  // means that no collection failed to load.
  EXPECT_FALSE(log.Contains("[GeneralConfig]"));
}

TEST_F(GeneralConfigTest, LoadingTwiceGivesTheSameTables) {
  GeneralConfig::Load();
  // These are copies, not references, so the second Load can't change what it is compared with.
  // Entries that were added twice or lost on a reload would show up as a difference.
  const auto elements = GeneralConfig::ElementPictures;
  const auto ui = GeneralConfig::UIPictures;
  GeneralConfig::Load();
  EXPECT_EQ(GeneralConfig::ElementPictures, elements);
  EXPECT_EQ(GeneralConfig::UIPictures, ui);
}

TEST_F(GeneralConfigTest, MissingAssetsAreLoggedAndLeftEmpty) {
  // This directory is gone before the fixture's destructor resets the root, because locals of the
  // test body are destroyed first. Nothing may load resources in between.
  testing_support::ScopedTempDir empty;
  engine::Resources::SetRoot(empty.path());
  GeneralConfig::Load();
  EXPECT_EQ(GeneralConfig::AvatarDataCollection, nullptr);
  EXPECT_EQ(GeneralConfig::FrameDataCollection, nullptr);
  EXPECT_EQ(GeneralConfig::UiSpriteLibrary, nullptr);
  EXPECT_TRUE(log.Contains("[GeneralConfig] Failed to load AvatarDataCollection from Resources!"));
  EXPECT_TRUE(log.Contains("[GeneralConfig] Failed to load FrameDataCollection from Resources!"));
  EXPECT_TRUE(log.Contains("[GeneralConfig] Failed to load UiSpriteLibrary from Resources!"));
  // The picture table is still complete: it doesn't depend on the three assets, so losing them
  // leaves null pointers but doesn't stop Load.
  EXPECT_EQ(GeneralConfig::ElementPictures.size(), 66u);
}

// The shipped pictures: every sprite the configuration tables name (board pieces and obstacles,
// spawners, skills, combos, difficulty panels, avatars, frames) has its picture file.
TEST_F(GeneralConfigTest, EveryPictureItsTablesNameHasItsFile) {
  // The list of sprites without a file builds up across loads, so names left by earlier tests are
  // dropped before Load runs.
  engine::Resources::ForgetSpritesWithoutFile();
  GeneralConfig::Load();
  // If Load built nothing, no sprite could be missing and the next check would pass without
  // testing anything.
  EXPECT_FALSE(GeneralConfig::ElementPictures.empty());
  // Comparing with an empty vector, rather than calling empty(), makes a failure print the names
  // of the missing pictures.
  EXPECT_EQ(engine::Resources::SpritesWithoutFile(), std::vector<std::string>{});
}

}  // namespace
