// The pictures the in-level guide, the tutorials and the obstacle introduction panels show: each
// one they name is a drawing of the art scripts (its SVG is among what they wrote), and none
// falls back to a placeholder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "castle/interface/Tutorial1.h"
#include "castle/interface/Tutorial2.h"
#include "castle/interface/Tutorial3.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/Image.h"
#include "levelui/Guide.h"
#include "levelui/Tutorial4.h"
#include "levelui/Tutorial7.h"
#include "levelui/TutorialManager.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class GuidePictures : public testing_support::GameSceneFixture {
 protected:
  // Every picture shown under the object: as a resource path under Sprites, without ".png".
  static void Collect(const engine::GameObject& root, std::vector<std::string>& out) {
    for (const engine::Image* image : root.GetComponentsInChildren<engine::Image>(engine::Inactive::Include)) {
      const auto& sprite = image->sprite();
      if (!sprite) continue;
      if (!sprite->file) {
        out.push_back("(no file) " + sprite->name);
        continue;
      }
      fs::path path = fs::relative(*sprite->file, engine::Resources::Root() / "Sprites");
      out.push_back(path.replace_extension().generic_string());
    }
  }
};

TEST_F(GuidePictures, EveryPictureTheGuidesTutorialsAndPanelsNameIsDrawnByTheArtScripts) {
  engine::Resources::ForgetSpritesWithoutFile();
  LevelData level = testing_support::TestLevel({testing_support::StripedBoard()});
  level.targetList.assign(LevelData::kTargetSlotCount, 0);
  level.targetList[0] = 3;
  level.move = 20;
  UseLevel(level, 6);
  OpenGameScene();
  ASSERT_TRUE(StepUntilNoticeWaits());

  std::vector<std::string> pictures;
  const engine::GameObject* guide = engine::GameObject::Find("Guide");
  ASSERT_NE(guide, nullptr);
  Collect(*guide, pictures);
  for (int32_t level : Guide::kGuidedLevels) {
    const std::string panel = Guide::SkillPanelName(level);
    if (panel.empty()) continue;
    engine::GameObject* made = engine::Prefabs::Instantiate(std::string(Guide::kSkillPanelPrefix) + panel);
    ASSERT_NE(made, nullptr) << level;
    Collect(*made, pictures);
  }
  // The start scene registers the tutorials' templates.
  Tutorial1::RegisterPrefab();
  Tutorial2::RegisterPrefab();
  Tutorial3::RegisterPrefab();
  Tutorial4::RegisterPrefabs();
  Tutorial7::RegisterPrefab();
  for (int n = 1; n <= 7; ++n) {
    engine::GameObject* made = engine::Prefabs::Instantiate(TutorialManager::TutorialPath(n));
    ASSERT_NE(made, nullptr) << n;
    Collect(*made, pictures);
  }
  EXPECT_EQ(engine::Resources::SpritesWithoutFile(), std::vector<std::string>{});
  // The hand, the character, the arrow and a picture for each of the fourteen panels at least.
  EXPECT_GE(pictures.size(), 17u);
  const fs::path drawn = fs::path(GM_SOURCE_DIR) / "art/.out";
  for (const std::string& picture : pictures) {
    EXPECT_TRUE(fs::exists(drawn / (picture + ".svg"))) << picture << " is not a drawing of the art scripts";
  }
}

}  // namespace
}  // namespace game
