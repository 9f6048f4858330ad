// Hiding and showing every castle character at once, skipping the ones that are gone.
#include "roles/RoleManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "roles/Role.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using game::RoleType;

class RoleManagerTest : public testing_support::EngineFixture {
 protected:
  RoleManagerTest() {
    manager = &GameObject::Create("RoleManager").AddComponent<game::RoleManager>();
    for (RoleType type : {RoleType::Brena, RoleType::John, RoleType::Cat}) {
      auto& role = GameObject::Create("Role").AddComponent<game::Role>();
      role.roleType = type;
      role.isIdleActionFinish = false;
      manager->roleDictionary[type] = &role;
    }
  }
  game::Role& role(RoleType type) const { return *manager->roleDictionary.at(type); }

  game::RoleManager* manager = nullptr;
};

TEST_F(RoleManagerTest, HidingAndShowingReachEveryCharacter) {
  EXPECT_EQ(game::RoleManager::Instance(), manager);
  manager->HideAllRoles();
  for (RoleType type : {RoleType::Brena, RoleType::John, RoleType::Cat}) {
    EXPECT_FALSE(role(type).gameObject().activeSelf());
  }
  manager->ShowAllRoles();
  for (RoleType type : {RoleType::Brena, RoleType::John, RoleType::Cat}) {
    EXPECT_TRUE(role(type).gameObject().activeSelf());
    EXPECT_TRUE(role(type).isIdleActionFinish);
  }
}

TEST_F(RoleManagerTest, ACharacterDestroyedMeanwhileIsSkipped) {
  engine::Object::DestroyImmediate(&role(RoleType::John).gameObject());
  manager->HideAllRoles();
  manager->ShowAllRoles();
  EXPECT_TRUE(role(RoleType::Cat).gameObject().activeSelf());
  EXPECT_FALSE(manager->roleDictionary.at(RoleType::John));
}

}  // namespace
