// The start menu on the real start scene: the play button lets the preloaded scene in (behind
// the fade, or at once for the game scene), its click sound, and the back key.
#include "startup/MainSceneUIManager.h"

#include <gtest/gtest.h>

#include "support/BootSceneFixture.h"
#include "core/app/SceneTransition.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/audio/AudioLog.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "online/core/NakamaManager.h"
#include "startup/InitGame/InitGame.h"
#include "support/UiClicks.h"

namespace {

using game::DialogType;
using testing_support::BootSceneFixture;

class MainSceneUIManagerTest : public BootSceneFixture {
 protected:
  static engine::Button& PlayButton() {
    engine::Transform* play = menu().transform().Find("PlayBtn");
    EXPECT_NE(play, nullptr);
    return *play->gameObject().GetComponent<engine::Button>();
  }
  static float FadeAlpha() { return game::SceneTransition::Instance()->bg->color().a; }
  static bool IsOpen(DialogType type) {
    for (const auto& dialog : game::DialogManagerTemp::Instance()->OpenningDialog) {
      if (dialog && dialog->type == type) return true;
    }
    return false;
  }
};

TEST_F(MainSceneUIManagerTest, PlayFadesOutAndLetsTheCastleInHalfASecondLater) {
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  ASSERT_TRUE(testing_support::Click(PlayButton()));
  EXPECT_EQ(EventCount("OnClickPlayButton"), 1);
  Step(static_cast<int>(0.45f / kFrameTime));
  EXPECT_EQ(ActiveScene(), "StartScene");
  EXPECT_GT(FadeAlpha(), 0.5f) << "the mask fades in over the menu";
  ASSERT_TRUE(StepUntil([] { return ActiveScene() == "CastleScene"; }, 10));
  // The boot object, the online manager and the dialogs live on; the start screen is gone.
  EXPECT_NE(game::InitGame::Instance(), nullptr);
  EXPECT_NE(game::NakamaManager::instance(), nullptr);
  ASSERT_NE(game::DialogManagerTemp::Instance(), nullptr);
  EXPECT_NE(game::DialogManagerTemp::Instance()->GetDialog(DialogType::QuitGameDlg), nullptr);
  EXPECT_FALSE(game::InitGame::Instance()->mainSceneUI);
  EXPECT_TRUE(game::InitGame::Instance()->asyncMainScene->isDone());
}

TEST_F(MainSceneUIManagerTest, PlayWithTutorialProgressTwoSwitchesToTheGameSceneAtOnce) {
  game::UserData record;
  record.tutorialProgress = 2;
  game::UserDataManager::Instance().SetUserData(record);
  game::UserDataManager::Instance().Save(false);
  game::UserDataManager::Reset();
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  ASSERT_TRUE(testing_support::Click(PlayButton()));
  ASSERT_TRUE(StepUntil([] { return ActiveScene() == "GameScene"; }, 3));
  EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f) << "no curtain";
}

TEST_F(MainSceneUIManagerTest, EveryButtonOfTheMenuClicksWithTheButtonSound) {
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  Step();
  engine::AudioLog::Clear();
  ASSERT_TRUE(testing_support::Click(PlayButton()));
  EXPECT_EQ(engine::AudioLog::CountPlays("general_button"), 1u);
}

// The back key closes the dialog on top; only with none open does the menu offer to quit, and
// the next press closes that question again.
TEST_F(MainSceneUIManagerTest, BackKeyClosesTheDialogOnTopOrOpensTheQuitDialog) {
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  Step();
  game::DialogManagerTemp::Instance()->ShowDialog(DialogType::NoticeDlg, std::string("text"), DialogType::None);
  Step(30);
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  Step(30);
  EXPECT_FALSE(IsOpen(DialogType::QuitGameDlg));
  EXPECT_FALSE(IsOpen(DialogType::NoticeDlg)) << "the dialog on top took the press";

  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  Step(30);
  EXPECT_TRUE(IsOpen(DialogType::QuitGameDlg));
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  Step(30);
  EXPECT_FALSE(IsOpen(DialogType::QuitGameDlg));
  EXPECT_FALSE(game::DialogManagerTemp::Instance()->IsDialogShowing());
}

TEST_F(MainSceneUIManagerTest, BackKeyDuringLoadingOpensNothing) {
  Boot();
  Step(10);
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  Step(2);
  EXPECT_FALSE(game::DialogManagerTemp::Instance()->IsDialogShowing()) << "the menu listens once it is shown";
}

}  // namespace
