// The scene managers' base: its display and characters' holder.
#include "dialogs/BaseSceneManager.h"

#include <gtest/gtest.h>

#include "dialogs/BaseUIManager.h"
#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class BaseSceneManagerTest : public testing_support::EngineFixture {
 protected:
  // The manager's fields are assigned after the component is added. The fixture keeps its own ui
  // and roles pointers, so a test can clear the manager's fields and still look at both objects.
  BaseSceneManagerTest() {
    ui = &GameObject::Create("SceneUI").AddComponent<game::BaseUIManager>();
    roles = &GameObject::Create("Roles");
    manager = &GameObject::Create("SceneManager").AddComponent<game::BaseSceneManager>();
    manager->sceneUI = ui;
    manager->roleNode = roles;
  }
  game::BaseUIManager* ui = nullptr;
  GameObject* roles = nullptr;
  game::BaseSceneManager* manager = nullptr;
};

TEST_F(BaseSceneManagerTest, GoingDisabledHidesTheSceneDisplay) {
  // Disabling the component is enough, its object stays active. The characters' holder is a
  // separate matter and must not follow.
  manager->SetEnabled(false);
  EXPECT_FALSE(ui->gameObject().activeSelf());
  EXPECT_TRUE(roles->activeSelf());
}

TEST_F(BaseSceneManagerTest, HideRolesDeactivatesTheCharactersHolder) {
  manager->HideRoles();
  EXPECT_FALSE(roles->activeSelf());
  EXPECT_TRUE(ui->gameObject().activeSelf());
}

TEST_F(BaseSceneManagerTest, WithoutDisplayOrHolderNothingHappens) {
  manager->sceneUI = nullptr;
  manager->roleNode = nullptr;
  manager->HideUI();
  manager->HideRoles();
  // Deactivation is the third way to the same hiding code, and it too has to cope with the cleared
  // fields.
  manager->gameObject().SetActive(false);
  EXPECT_TRUE(ui->gameObject().activeSelf());
  EXPECT_TRUE(roles->activeSelf());
}

}  // namespace
