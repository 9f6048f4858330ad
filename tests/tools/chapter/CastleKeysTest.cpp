// The castle's development keys with the chapter tool in the scene: D opens the tool in place of
// the castle's display and takes the camera, H shows or hides the tool alone, D again gives the
// castle back.
#include <string>

#include <gtest/gtest.h>

#include "castle/interface/CastleSceneLayout.h"
#include "castle/interface/CastleSceneManager.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "core/config/UIConfig.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/input/Input.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "tools/chapter/CDTaskManager.h"
#include "tools/chapter/ChapterToolLayout.h"
#include "tools/chapter/CinemaDirector.h"

namespace {

class CastleKeys : public testing_support::EngineFixture {
 protected:
  CastleKeys() {
    game::UserDataManager::Reset();
    game::UserData record;
    record.level = 3;
    record.tutorialProgress = 8;
    game::UserDataManager::Instance().SetUserData(record);
    game::UserDataManager::Instance().InitDesEncrypt({});
    auto& ui = engine::GameObject::Create<engine::RectTransform>("UI");
    ui.AddComponent<engine::Canvas>().SetSortingLayerName(std::string(game::UIConfig::SORTING_LAYER_UI));
    engine::Object::DontDestroyOnLoad(&ui);
    engine::SceneManager::RegisterScene("CastleScene", [this](engine::Scene& scene) {
      game::CastleSceneLayout::Build(scene);
      game::ChapterToolLayout::Build(controls);
    });
    engine::SceneManager::LoadScene("CastleScene");
    Step(5);
  }
  ~CastleKeys() override { game::UserDataManager::Reset(); }

  static void Key(engine::KeyCode key) {
    engine::Input::InjectKeyDown(key);
    Step();
    engine::Input::InjectKeyUp(key);
    Step();
  }
  static bool ToolShown() { return game::CinemaDirector::Instance()->gameObject().activeInHierarchy(); }
  static bool DisplayShown() { return game::CastleSceneUIManager::Instance()->gameObject().activeInHierarchy(); }
  static bool CameraHeld() {
    return game::CameraControl::Instance()->camera3D->isUnderCinemaControl;
  }

  testing_support::ScopedDataDir dataDir;
  game::ToolControls controls;
};

TEST_F(CastleKeys, DOpensTheToolInPlaceOfTheDisplayAndHTogglesTheToolAlone) {
  game::CastleSceneManager* castle = game::CastleSceneManager::Instance();
  ASSERT_NE(castle, nullptr);
  // The tool made the castle's development keys live; it starts hidden.
  EXPECT_TRUE(castle->IsInDevelopment);
  EXPECT_FALSE(ToolShown());
  EXPECT_TRUE(DisplayShown());

  Key(engine::KeyCode::D);
  EXPECT_TRUE(castle->cinemaMode);
  EXPECT_TRUE(ToolShown());
  EXPECT_FALSE(DisplayShown());
  EXPECT_TRUE(CameraHeld());
  // Opened, the tool listed the chapters and loaded the first.
  EXPECT_FALSE(game::CDTaskManager::Instance()->taskList.empty());

  Key(engine::KeyCode::H);
  EXPECT_FALSE(ToolShown());
  EXPECT_TRUE(castle->cinemaMode);
  Key(engine::KeyCode::H);
  EXPECT_TRUE(ToolShown());

  Key(engine::KeyCode::D);
  EXPECT_FALSE(castle->cinemaMode);
  EXPECT_FALSE(ToolShown());
  EXPECT_TRUE(DisplayShown());
  EXPECT_FALSE(CameraHeld());
}

}  // namespace
