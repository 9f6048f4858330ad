// The item tutorial over the castle: it points at room 2's third item and opens that item's
// special press area, takes the hint arrow away, shows its speech box after 1.1 s and the hand
// 0.1 s later, and gives the arrow and the press area back when pressing the item ends it.
#include "castle/interface/Tutorial3.h"

#include <string>

#include <gtest/gtest.h>

#include "castle/scene/CastleManager.h"
#include "castle/interface/CastleSceneLayout.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/app/GlobalVariables.h"
#include "core/config/UIConfig.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "levelui/TutorialManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using game::GlobalVariables;
using game::UserDataManager;

class ItemTutorial : public testing_support::EngineFixture {
 protected:
  ItemTutorial() {
    GlobalVariables::ShowingTutorial = false;
    UserDataManager::Reset();
    game::UserData record;
    record.level = 4;
    record.tutorialProgress = 6;
    record.UnlockSpoon = true;
    record.finishTaskString = "0;1;2;3;4;5;";
    // The garden's gate is built.
    record.unlockItemInfo = {{2, 3, 0}};
    UserDataManager::Instance().SetUserData(record);
    UserDataManager::Instance().InitDesEncrypt({});
    auto& ui = engine::GameObject::Create<engine::RectTransform>("UI");
    ui.AddComponent<engine::Canvas>().SetSortingLayerName(std::string(game::UIConfig::SORTING_LAYER_UI));
    engine::Object::DontDestroyOnLoad(&ui);
    game::TutorialManager::RegisterPrefab();
    game::Tutorial3::RegisterPrefab();
    engine::Prefabs::Instantiate(game::TutorialManager::kPrefabPath, &ui.transform());
    engine::SceneManager::RegisterScene("CastleScene", &game::CastleSceneLayout::Build);
    engine::SceneManager::LoadScene("CastleScene");
    Step(40);
    gate = game::CastleManager::Instance()->GetItem(1, 2);
    // A press area of its own, off until a tutorial opens it.
    auto& area = gate->gameObject().AddComponent<engine::BoxCollider2D>();
    area.SetEnabled(false);
    gate->specialBoxCollider = &area;
    hint = &engine::GameObject::Create("taskArrow");
    game::CastleSceneUIManager::Instance()->taskArrow = hint;
    UserDataManager::Instance().userData().tutorialProgress = 7;
    UserDataManager::Instance().userData().scrollNum = 2;
  }
  ~ItemTutorial() override {
    GlobalVariables::ShowingTutorial = false;
    UserDataManager::Reset();
  }

  static game::TutorialManager& Manager() { return *game::TutorialManager::Instance(); }
  game::Tutorial3& Shown() const {
    return *Manager().ShownTutorial()->GetComponent<game::Tutorial3>();
  }

  testing_support::ScopedDataDir data;
  game::ItemAnim* gate = nullptr;
  engine::GameObject* hint = nullptr;
};

TEST_F(ItemTutorial, PointsAtTheGardensThirdItemAndShowsItsSpeechThenItsHand) {
  hint->SetActive(true);
  Manager().ShowTutorial();
  Step();
  game::Tutorial3& tutorial = Shown();
  EXPECT_EQ(tutorial.currItemAnim.get(), gate);
  EXPECT_TRUE(gate->specialBoxCollider->enabled());
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(tutorial.maskImage->activeSelf());
  EXPECT_FALSE(tutorial.dialog->activeSelf());
  EXPECT_FALSE(tutorial.hand->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return tutorial.dialog->activeSelf(); }));
  EXPECT_NEAR(engine::Time::time(), game::Tutorial3::kDialogDelay + 41 * kFrameTime, 2.5f * kFrameTime);
  EXPECT_FALSE(tutorial.hand->activeSelf());
  Step(static_cast<int>(game::Tutorial3::kHandDelay / kFrameTime) + 1);
  EXPECT_TRUE(tutorial.hand->activeSelf());
}

TEST_F(ItemTutorial, FinishingGivesBackTheHintArrowAndThePressArea) {
  Manager().ShowTutorial();
  Step(2);
  Manager().FinishTutorial();
  Step();
  EXPECT_EQ(Manager().ShownTutorial(), nullptr);
  EXPECT_FALSE(gate->specialBoxCollider->enabled());
  // Past the tutorials with a scroll to spend: the hint points at the task button again.
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_EQ(UserDataManager::Instance().userData().tutorialProgress, 8);
}

}  // namespace
