// The boot object's checks that open dialogs (app versions, sign-in failures), the offer
// count-down text and the object-graph bytes, on the dialog framework as start-up leaves it.
#include "startup/InitGame/InitGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/config/GeneralConfig.h"
#include "core/record/SaveFileSchema.h"
#include "core/record/UserData.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/AssetBundle.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "online/core/NakamaConfig.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaDynamicAssetHandler.h"
#include "savefile/NrbfReader.h"
#include "support/DialogScene.h"

namespace {

using game::DialogType;
using game::InitGame;

class InitGameChecksTest : public testing_support::DialogScene {
 protected:
  // A boot component that never wakes: the checks need nothing of the boot itself.
  InitGameChecksTest() {
    engine::GameObject& go = engine::GameObject::Create("GameManager");
    go.SetActive(false);
    init = &go.AddComponent<InitGame>();
  }

  std::vector<DialogType> OpenKinds() const {
    std::vector<DialogType> kinds;
    for (const auto& dialog : manager().OpenningDialog) {
      if (dialog) kinds.push_back(dialog->type);
    }
    return kinds;
  }

  InitGame* init = nullptr;
};

struct VersionCase {
  const char* current;
  const char* minimum;
  DialogType opens;  // None: nothing opens
  bool parseError;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << "current \"" << c.current << "\", minimum \"" << c.minimum << "\"";
}

class AppVersionTest : public InitGameChecksTest, public testing::WithParamInterface<VersionCase> {};

// The client is "1.072": second part 72, so it ranks above 1.9 and below 1.73.
const VersionCase kVersionCases[] = {
    {"1.072", "1.072", DialogType::None, false},
    {"1.072.1", "1.0", DialogType::UpdateDlg, false},
    {"1.072.0", "1.0", DialogType::UpdateDlg, false},  // a missing part ranks below a present one
    {"1.9", "1.9", DialogType::None, false},
    {"1.80", "1.73", DialogType::ForceUpdateDlg, false},
    {"1.072", "1.73", DialogType::ForceUpdateDlg, false},
    {"2.0.0.1", "1.0.0.0", DialogType::UpdateDlg, false},
    {"x.1", "1.0", DialogType::None, true},
    {"1.2", "1", DialogType::None, true},
    {"1.2.3.4.5", "1.0", DialogType::None, true},
    {"1.-2", "1.0", DialogType::None, true},
    {"", "1.0", DialogType::None, true},
    {"1.072", "99999999999.0", DialogType::None, true},
};

TEST_P(AppVersionTest, OpensTheUpdateDialogTheVersionsCallFor) {
  ASSERT_EQ(game::NakamaConfig::GetDefault().ClientVersion, "1.072");
  const VersionCase& c = GetParam();
  init->CheckAppVersion(c.current, c.minimum);
  SettleAnimations();
  if (c.opens == DialogType::None) {
    EXPECT_TRUE(OpenKinds().empty());
  } else {
    EXPECT_EQ(OpenKinds(), std::vector<DialogType>{c.opens});
    EXPECT_EQ(init->isForceUpdate, c.opens == DialogType::ForceUpdateDlg);
  }
  EXPECT_EQ(log.Contains("Other : Error parsing versions: "), c.parseError);
}

INSTANTIATE_TEST_SUITE_P(Versions, AppVersionTest, testing::ValuesIn(kVersionCases));

TEST_F(InitGameChecksTest, SignInFailuresOpenTheirDialogsButBansAreLeftToTheOnlineManager) {
  const std::pair<const char*, std::vector<DialogType>> cases[] = {
      {"user_not_allowed", {DialogType::LostNetworkDlg}},
      {"update_required", {DialogType::ForceUpdateDlg}},
      {"Account_BANNED for cheating", {}},
      {"forbidden", {}},
      {"NetWorkNotReachable", {}},
      {"", {}},
  };
  for (const auto& [error, opens] : cases) {
    init->OnFailedAuthentication(error);
    SettleAnimations();
    EXPECT_EQ(OpenKinds(), opens) << error;
    // Closing everything leaves the forced update up; it goes only from the stack.
    manager().CloseAllDialogs();
    manager().ForceHideDialogFromStack(DialogType::ForceUpdateDlg);
    SettleAnimations();
  }
}

TEST(NakamaManagerBanTest, BanWordsInAnyCase) {
  EXPECT_FALSE(game::NakamaManager::IsBanError(""));
  EXPECT_FALSE(game::NakamaManager::IsBanError("timeout"));
  EXPECT_TRUE(game::NakamaManager::IsBanError("User BANNED"));
  EXPECT_TRUE(game::NakamaManager::IsBanError("Forbidden"));
  EXPECT_TRUE(game::NakamaManager::IsBanError("account_banned"));
}

TEST(InitGameFormatTest, OfferTimeShowsDaysAboveADayAndAClockBelow) {
  const std::pair<int64_t, const char*> cases[] = {
      {86400, "1 Days"}, {86399, "23:59:59"}, {3 * 86400 + 5, "3 Days"}, {3661, "01:01:01"}, {59, "00:00:59"},
      {0, "00:00:00"},   {-42, "00:00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(InitGame::FormatRemainingTime(seconds), text) << seconds;
}

TEST_F(InitGameChecksTest, SerializeGivesExactlyTheStreamAStrictReaderAccepts) {
  game::UserData record;
  record.coin = 4321;
  record.castleName = "قلعه";
  const std::vector<uint8_t> bytes = init->Serialize(*store::NrbfEncode(record));
  // The reader refuses any byte after the stream's end record, so spare capacity would fail.
  store::NrbfObjectPtr read = store::NrbfReader(game::SaveFileSchema::Types()).Read(bytes);
  ASSERT_TRUE(read);
  const game::UserData back = store::NrbfDecode<game::UserData>(*read);
  EXPECT_EQ(back.coin, 4321);
  EXPECT_EQ(back.castleName, "قلعه");
}

TEST_F(InitGameChecksTest, LoginIconWaitsForTheDynamicAssetsAndLetsGoOfThemOnceAnswered) {
  game::NakamaDynamicAssetHandler* assets = game::NakamaDynamicAssetHandler::Instance();
  ASSERT_NE(assets, nullptr);
  ASSERT_FALSE(assets->isLoaded);
  const std::string failure = "Failed to load dynamic assets for login icon: ";

  // Not loaded yet: the boot object waits on the service's events; a failure is logged once.
  init->OnAuthenticationSuccess();
  assets->OnAssetsLoadFailed.Invoke("Offline");
  EXPECT_EQ(log.CountContaining(failure + "Offline"), 1u);
  assets->OnAssetsLoadFailed.Invoke("Offline");
  EXPECT_EQ(log.CountContaining(failure), 1u) << "the handlers went with the first answer";

  // The next sign-in waits again; a load answers it, and a later failure is no longer its own.
  init->OnAuthenticationSuccess();
  init->OnAuthenticationSuccess();  // a second sign-in adds no second pair of handlers
  assets->OnAssetsLoaded.Invoke({{"login_icon", "http://127.0.0.1:9/icon.png"}});
  assets->OnAssetsLoadFailed.Invoke("late");
  EXPECT_EQ(log.CountContaining(failure), 1u);

  // Destroying the boot object takes its handlers with it.
  init->OnAuthenticationSuccess();
  engine::Object::DestroyImmediate(&init->gameObject());
  assets->OnAssetsLoadFailed.Invoke("after");
  EXPECT_EQ(log.CountContaining(failure), 1u);
}

TEST_F(InitGameChecksTest, LocalSpritesComeFromTheImageBundleAndTheBundlesGoWithTheBootObject) {
  EXPECT_FALSE(init->GetLocalSprite("coin")) << "no bundle";
  auto bundle = std::make_shared<engine::AssetBundle>();
  bundle->AddText("readme", "not an atlas");
  bundle->AddSpriteAtlas("icons", {"coin", "heart"});
  init->imageBundle = bundle;
  init->atlasBundle = std::make_shared<engine::AssetBundle>();
  const std::optional<engine::SpriteRef> coin = init->GetLocalSprite("coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->name, "coin");
  EXPECT_FALSE(init->GetLocalSprite("star"));
  EXPECT_FALSE(init->GetLocalTexture("coin")) << "a bundle's sprites are drawn shapes, with no image file";

  const std::weak_ptr<const engine::AssetBundle> image = init->imageBundle;
  const std::weak_ptr<const engine::AssetBundle> atlas = init->atlasBundle;
  bundle.reset();
  engine::Object::DestroyImmediate(&init->gameObject());
  EXPECT_TRUE(image.expired());
  EXPECT_TRUE(atlas.expired());
}

TEST(InitGameOrientationTest, BeforeLoadingASceneTheScreenTurnsToLandscape) {
  engine::Screen::Reset();
  InitGame::DoItBeforeLoadScene();
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  game::GeneralConfig::ChangeScreenRotationOrientation(true);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
  engine::Screen::Reset();
}

}  // namespace
