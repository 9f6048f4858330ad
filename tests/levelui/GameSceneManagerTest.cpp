// The game scene's manager: where the background picture comes from, the level music, and the
// display going with the scene.
#include "levelui/GameSceneManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/assets/AudioManager.h"
#include "levelui/GameSceneUIManager.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

TEST(GameSceneManagerBackground, TheFirstFilledSourceWins) {
  struct Case {
    GameSceneManager::BackgroundSources sources;
    std::optional<std::string> picked;
  };
  const Case cases[] = {
      {{false, "", "", std::string("asset.png")}, "asset.png"},
      {{false, "", "", std::nullopt}, std::nullopt},
      {{false, "", "", std::string("")}, std::nullopt},
      // Tournament pictures count only in a tournament.
      {{false, "t.png", "m.png", std::string("asset.png")}, "asset.png"},
      {{true, "t.png", "m.png", std::string("asset.png")}, "t.png"},
      {{true, "", "m.png", std::string("asset.png")}, "m.png"},
      {{true, "", "", std::string("asset.png")}, "asset.png"},
      {{true, "", "", std::nullopt}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sources.tournamentBackground + "|" + c.sources.metadataBackground + "|" +
                 c.sources.dynamicAsset.value_or("<none>"));
    EXPECT_EQ(GameSceneManager::PickBackground(c.sources), c.picked);
  }
}

class GameSceneManagerScene : public testing_support::GameSceneFixture {};

TEST_F(GameSceneManagerScene, StartsTheLevelMusicAndTakesTheDisplayAlongWhenTheSceneGoes) {
  LevelData level = testing_support::TestLevel({testing_support::StripedBoard()});
  level.targetList.assign(LevelData::kTargetSlotCount, 0);
  level.targetList[1] = 10;
  UseLevel(level, 3);
  OpenGameScene();
  Step(2, kDt);
  ASSERT_NE(GameSceneManager::Instance(), nullptr);
  ASSERT_NE(AudioManager::Instance(), nullptr);
  EXPECT_EQ(AudioManager::Instance()->PlayingMusicName, "music_game");
  ASSERT_NE(GameSceneUIManager::Instance(), nullptr);
  GameSceneManager::Instance()->gameObject().SetActive(false);
  Step(1, kDt);
  EXPECT_EQ(GameSceneUIManager::Instance(), nullptr);
}

}  // namespace
}  // namespace game
