// The game scene's manager: where the background picture comes from, the level music, and the
// display going with the scene.
#include "levelui/GameSceneManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <chrono>
#include <thread>

#include "core/app/GlobalVariables.h"
#include "core/assets/AudioManager.h"
#include "core/config/GeneralConfig.h"
#include "platform/net/NetTestSupport.h"
#include "levelui/GameSceneUIManager.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

// Checks which background picture the game scene picks, and what the scene starts and takes down
// with it. The choice is tested first as a plain function over its sources, with no scene: the
// tournament's own picture, then the one in its metadata, then the dynamic asset, the first two
// counting only in a tournament. The scene tests then open a real level and follow the music, the
// display and a picture fetched from a local server.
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
  // With all three pictures set, the mode alone decides: asset.png outside a tournament, t.png
  // inside one.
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
  // Switching the manager's object off stands for the scene going away. The display must be gone
  // one frame later, so that nothing reaches it through Instance after its scene.
  GameSceneManager::Instance()->gameObject().SetActive(false);
  Step(1, kDt);
  EXPECT_EQ(GameSceneUIManager::Instance(), nullptr);
}

TEST_F(GameSceneManagerScene, TheBackdropIsTheScenesOwnBackgroundUntilATournamentPictureReplacesIt) {
  nettest::LoopbackServer server;
  // The head of a PNG is all the picture the backdrop needs for its place and size.
  const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x1c\0\0\x03\xc0", 24);
  server.Routes().Get("/t.png", [&png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  // The route is registered before the server starts, and the port is asked for after that, when
  // the address is put together.
  server.Start();
  UseLevel(testing_support::TestLevel({testing_support::StripedBoard()}), 3);
  OpenGameScene();
  Step(2, kDt);
  GameSceneManager* manager = GameSceneManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->_background.get(), nullptr);
  EXPECT_EQ(manager->_background->gameObject().name(), "Backdrop");
  ASSERT_TRUE(manager->_background->sprite().has_value());
  EXPECT_EQ(manager->_background->sprite()->name, "game_background") << "normal mode without assets keeps its own";

  GlobalVariables::CurrentGameMode = GameMode::Tournament;
  GeneralConfig::GameConfig->Tournament->game_scene_background = "";
  // The entry has to exist before its field can be set through the arrow on the next line.
  GeneralConfig::GameConfig->Tournament->metadata = TournamentMetadataEntry{};
  GeneralConfig::GameConfig->Tournament->metadata->game_scene_background =
      "http://127.0.0.1:" + std::to_string(server.Port()) + "/t.png";
  // The scene is already open with its own picture, so the load is started again by hand to pick
  // up the tournament settings.
  manager->LoadGameBackground();
  EXPECT_TRUE(StepUntil([manager] {
    // The server answers in real time, while the steps only advance game time. Without this pause
    // 5000 frames could run out before the picture arrives; with it the test waits up to about ten
    // seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The sprite's name changes to the asset key when the fetched picture is in place, which tells
    // it from the scene's own game_background.
    return manager->_background->sprite()->name == GameSceneManager::kBackgroundAssetKey;
  }, 5000, kDt)) << "the tournament's metadata picture";
  // Mode and metadata are static, so both are put back for the tests that follow.
  GlobalVariables::CurrentGameMode = GameMode::Normal;
  GeneralConfig::GameConfig->Tournament->metadata.reset();
}

}  // namespace
}  // namespace game
