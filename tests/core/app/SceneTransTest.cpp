// The switching scene's loader: the target held back for 2 s, then let in under the opening
// curtain.
#include "core/app/SceneTrans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/GlobalVariables.h"
#include "core/app/SceneTransManager.h"
#include "core/app/UpdateManager.h"
#include "engine/animation/Animation.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using game::GlobalVariables;
using game::SceneTransManager;

// Loads a switching scene and follows it until the castle scene replaces it. The fixture builds
// what both need: a boot object that outlives scene loads, with the curtain prefab under it, and
// two scenes registered by name. A scene-loaded listener writes each load and its game time into
// two parallel lists. The test reads those lists, and the state of the curtain, while it steps
// virtual time.
constexpr float kDt = 0.125f;

class SceneTransTest : public testing_support::EngineFixture {
 protected:
  SceneTransTest() {
    GlobalVariables::Reset();
    GameObject& boot = GameObject::Create("InitGame");
    boot.AddComponent<game::UpdateManager>();
    // The boot object must outlive the change of scene, because the curtain instantiated under it
    // is inspected after the castle scene has loaded.
    engine::Object::DontDestroyOnLoad(&boot);
    SceneTransManager::RegisterPrefab();
    engine::Prefabs::Instantiate(SceneTransManager::kPrefabPath, &boot.transform());
    engine::SceneManager::RegisterScene("SwitchScene", [](engine::Scene&) {
      GameObject::Create("SceneTrans").AddComponent<game::SceneTrans>();
    });
    engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) { GameObject::Create("Castle"); });
    token = engine::SceneManager::AddSceneLoadedListener([this](engine::Scene& scene) {
      loads.push_back(scene.name());
      loadedAt.push_back(engine::Time::time());
    });
  }
  ~SceneTransTest() override {
    // The listener captures this fixture, so it has to be removed before the lists it writes to
    // are gone.
    engine::SceneManager::RemoveSceneLoadedListener(token);
    GlobalVariables::Reset();
  }
  bool CurtainOpening() const {
    int halves = 0;
    // Inactive halves are searched too, and exactly two must be found. A curtain with no
    // animations would otherwise pass the loop without a single check.
    for (auto* animation : SceneTransManager::Instance()->BuLian->GetComponentsInChildren<engine::Animation>(
             engine::Inactive::Include)) {
      if (!animation->IsPlaying(SceneTransManager::kCurtainOpen)) return false;
      ++halves;
    }
    return halves == 2;
  }

  std::vector<std::string> loads;
  std::vector<float> loadedAt;
  int token = 0;
};

TEST_F(SceneTransTest, TheTargetIsLetInOnlyAfterTwoSecondsAndUnderTheOpeningCurtain) {
  GlobalVariables::targetScene = game::SceneType::CastleScene;
  engine::SceneManager::LoadScene("SwitchScene");
  ASSERT_EQ(loads, std::vector<std::string>{"SwitchScene"});
  const float start = engine::Time::time();
  Step(15, kDt);  // 1.875 s: loaded long ago, still held
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_FALSE(CurtainOpening());
  ASSERT_TRUE(StepUntil([&] { return loads.size() == 2; }, 100, kDt));
  EXPECT_EQ(loads[1], "CastleScene");
  EXPECT_GE(loadedAt[1] - start, game::SceneTrans::kHoldSeconds);
  EXPECT_TRUE(CurtainOpening());
  Step(40, kDt);
  EXPECT_EQ(loads.size(), 2u) << "let in once";
}

}  // namespace
