// Every scene the game names can be switched to from the running game: the castle and game
// scenes behind the curtain, the loading scene (which reloads the castle under its bar), the
// switching scene (which lets the target scene in) and the logo scene.
#include "startup/StartSceneLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "support/BootSceneFixture.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LocalizationText.h"
#include "core/app/ReloadCastleScene.h"
#include "core/app/SceneTrans.h"
#include "core/app/SceneTransManager.h"
#include "core/app/SceneType.h"
#include "engine/objects/GameObject.h"
#include "startup/InitGame/InitGame.h"
#include "engine/ui/Slider.h"

namespace {

using game::SceneTransManager;
using game::SceneType;
using testing_support::BootSceneFixture;

class StartSceneLayoutTest : public BootSceneFixture {
 protected:
  StartSceneLayoutTest() {
    Boot();
    EXPECT_TRUE(StepUntilMenu());
    // As the play button does: the held castle load goes in, and the game runs from there.
    boot().asyncMainScene->SetAllowSceneActivation(true);
    EXPECT_TRUE(ReachScene("CastleScene"));
  }
  static SceneTransManager& scenes() {
    SceneTransManager* found = SceneTransManager::Instance();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  static bool ReachScene(const std::string& name, float seconds = 6.0f) {
    return StepUntil([&] { return ActiveScene() == name; }, static_cast<int>(seconds / kFrameTime));
  }
};

TEST_F(StartSceneLayoutTest, TheCurtainSwitchesReachTheCastleAndTheGameScene) {
  for (const SceneType target : {SceneType::GameScene, SceneType::CastleScene}) {
    scenes().TransToSwitch(target);
    EXPECT_TRUE(ReachScene(game::SceneTypeName(target))) << game::SceneTypeName(target);
    EXPECT_EQ(game::GlobalVariables::targetScene, target);
    // The curtain opens over the new scene before another switch is taken.
    Step(static_cast<int>(2.0f / kFrameTime));
  }
}

TEST_F(StartSceneLayoutTest, TheLoadingSceneShowsItsBarAndTextThenReloadsTheCastle) {
  scenes().TransTo(SceneType::LoadingScene);
  ASSERT_TRUE(ReachScene("LoadingScene"));
  Step();  // the loader's first frame
  const engine::GameObject* loader = engine::GameObject::Find("ReloadCastleScene");
  ASSERT_NE(loader, nullptr);
  const auto* reload = loader->GetComponent<game::ReloadCastleScene>();
  ASSERT_NE(reload, nullptr);
  ASSERT_TRUE(reload->loadingBar);
  ASSERT_TRUE(reload->loadingText);
  const std::string key = reload->loadingText->KeyString;
  EXPECT_EQ(key.rfind("MainLoadingText", 0), 0u) << key;
  EXPECT_GE(reload->loadingBar->value(), 0.1f);
  EXPECT_TRUE(ReachScene("CastleScene"));
  EXPECT_FALSE(scenes().isReadySwitch);
}

TEST_F(StartSceneLayoutTest, TheSwitchingSceneLetsTheTargetSceneIn) {
  game::GlobalVariables::targetScene = SceneType::GameScene;
  scenes().TransTo(SceneType::SwitchScene);
  ASSERT_TRUE(ReachScene("SwitchScene"));
  EXPECT_NE(engine::GameObject::Find("SceneTrans"), nullptr);
  EXPECT_TRUE(ReachScene("GameScene", game::SceneTrans::kHoldSeconds + 2.0f));
}

TEST_F(StartSceneLayoutTest, TheLogoSceneIsACameraAndStays) {
  scenes().TransTo(SceneType::LogoScene);
  ASSERT_TRUE(ReachScene("LogoScene"));
  Step(120);
  EXPECT_EQ(ActiveScene(), "LogoScene");
  EXPECT_NE(engine::GameObject::Find("Main Camera"), nullptr);
  EXPECT_FALSE(scenes().isReadySwitch);
}

}  // namespace
