// The castle scene as a player arriving sees it: backdrop, counters, the play button with the
// level to play, side buttons; drawn offscreen through the front end.
#include "castle/interface/CastleSceneLayout.h"

#include <string>

#include "castle/scene/CastleLand.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/config/UIConfig.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "platform/sdl/OffscreenScene.h"
#include "support/ScopedDataDir.h"
#include "support/TextTables.h"

namespace {

class CastleSceneDrawn : public sdl_test::OffscreenScene {
 protected:
  CastleSceneDrawn() {
    game::UserDataManager::Reset();
    game::UserData record;
    record.level = 12;
    record.tutorialProgress = 8;
    record.coin = 2450;
    record.scrollNum = 7;
    record.life = 4;
    // The boosters of level 12 were unlocked on an earlier arrival: nothing is due.
    record.UnlockSpoon = true;
    // Left looking at the castle's door, with the keep, the towers and the sky above.
    const engine::Vector3 camera = game::CastleLand::CameraLookingAt({0.0f, 0.0f, 0.0f});
    record.cameraSavePositioin = game::PositionInfo{camera.x, camera.y, camera.z};
    game::UserDataManager::Instance().SetUserData(record);
    game::UserDataManager::Instance().InitDesEncrypt({});
    // The interface root the start scene leaves behind.
    auto& ui = engine::GameObject::Create<engine::RectTransform>("UI");
    auto& canvas = ui.AddComponent<engine::Canvas>();
    canvas.SetSortingLayerName(std::string(game::UIConfig::SORTING_LAYER_UI));
    canvas.SetSortingOrder(10);
    canvas.SetScaleFactor(static_cast<float>(sdl_test::kWidth) / 1080.0f);
    engine::Object::DontDestroyOnLoad(&ui);
    engine::SceneManager::RegisterScene("CastleScene", &game::CastleSceneLayout::Build);
    engine::SceneManager::LoadScene("CastleScene");
  }
  ~CastleSceneDrawn() override { game::UserDataManager::Reset(); }

  testing_support::ScopedDataDir dataDir;
};

TEST_F(CastleSceneDrawn, ShowsTheBackdropTheCountersAndThePlayButtonWithTheLevel) {
  Step(40);
  Render();
  game::CastleSceneUIManager* castle = game::CastleSceneUIManager::Instance();
  ASSERT_NE(castle, nullptr);
  EXPECT_EQ(castle->levelNumText->text(), "12");
  EXPECT_EQ(castle->coinNumText->text(), "2450");
  EXPECT_EQ(castle->scrollNumText->text(), "7");
  EXPECT_EQ(castle->lifeText->text(), "4");
  // The arrival found nothing due: the castle takes touches again.
  EXPECT_FALSE(castle->Mask->activeSelf());
  const float scale = static_cast<float>(sdl_test::kWidth) / 1080.0f;
  // Sky beside the castle's towers; the play button at the bottom centre in the red of a hard
  // level (level 12 is one).
  EXPECT_TRUE(sdl_test::Near(AtScreen(4, 600), SDL_Color{166, 219, 245, 255}, 20))
      << sdl_test::Show(AtScreen(4, 600));
  // The keep's drawn stone beside the door, just below the screen's centre.
  EXPECT_TRUE(sdl_test::Near(AtScreen(120, 305), SDL_Color{193, 186, 203, 255}, 20)) << sdl_test::Show(AtScreen(120, 305));
  const SDL_Color play = AtScreen(180 - 60 * scale, 170 * scale);
  // The drawn red button is shaded: red well above green and blue wherever it is read.
  EXPECT_TRUE(play.r > 180 && play.g < 130 && play.b < 130) << sdl_test::Show(play);
  // The level number is drawn in white on the play button.
  EXPECT_GT(BrightIn(180 - 120 * scale, 120 * scale, 180 + 120 * scale, 220 * scale, 220), 10);
}

// In English the castle's display shows no Persian letter: counters, the life timer, the play
// button and the side buttons' labels.
class CastleSceneInEnglish : public CastleSceneDrawn {
 protected:
  testing_support::ScopedTextTables tables{""};
};

TEST_F(CastleSceneInEnglish, ShowsNoPersianLetter) {
  game::LanguageConfig::ChangeLangage(engine::SystemLanguage::English);
  Step(40);
  game::CastleSceneUIManager* castle = game::CastleSceneUIManager::Instance();
  ASSERT_NE(castle, nullptr);
  int shown = 0;
  for (const game::TextLabel* label : castle->GetComponentsInChildren<game::TextLabel>()) {
    if (!label->isActiveAndEnabled() || label->text().empty()) continue;
    ++shown;
    for (const unsigned char c : label->text()) EXPECT_FALSE(c >= 0xD8 && c <= 0xDB) << label->text();
  }
  EXPECT_GT(shown, 3);
  game::LanguageConfig::ChangeLangage(engine::SystemLanguage::Unknown);
}

}  // namespace
