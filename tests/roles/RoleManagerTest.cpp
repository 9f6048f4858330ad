// The role manager: which characters are present after a task, their placement from the task
// row and the record, hiding and showing, creating a missing one, and the role table.
#include "roles/RoleManager.h"

#include <cmath>

#include <gtest/gtest.h>

#include "RoleScene.h"

namespace {

using game::RoleType;
using namespace testing_support;

// Whatever a test wants in place at the start must be in record() before StartCastle, whose
// argument becomes LastFinishTaskID in stage 1 and whose closing Step runs the starts.
class RoleManagerTest : public RoleScene {};

TEST_F(RoleManagerTest, TheListedCharactersArePresentAfterATask) {
  // The empty items between and after the commas must be skipped: of "1,,3," only 1 (John) and 3
  // (Cat) name characters.
  StartCastle(1);  // ExistRoleID "1,,3,"
  EXPECT_NE(role(RoleType::John), nullptr);
  EXPECT_NE(role(RoleType::Cat), nullptr);
  EXPECT_EQ(role(RoleType::Arthur), nullptr);
  EXPECT_EQ(role(RoleType::Brena), heroine) << "the heroine registered herself";
  // John, Cat and the heroine; an entry made for an empty item would raise the count.
  EXPECT_EQ(manager->roleDictionary.size(), 3u);
}

TEST_F(RoleManagerTest, ASavedButUnlistedCharacterIsCreatedAndDestroyedWithItsPlacementWritten) {
  // The index is the RoleType value, so slot 4 is Dezu's. Task 1 does not list him, and the saved
  // position alone brings him in.
  record().roleSavePosition[4] = {7.0f, 0.0f, 7.0f};  // Dezu was in the castle
  StartCastle(1);
  EXPECT_EQ(role(RoleType::Dezu), nullptr);
  // Only the difference is checked: the slot must have been rewritten, whatever placement went in.
  EXPECT_NE(record().roleSavePosition[4], (game::PositionInfo{7.0f, 0.0f, 7.0f}))
      << "its placement was written when it went";
}

TEST_F(RoleManagerTest, GenerateRolePlacesTheCharacterWithItsRotation) {
  StartCastle(2);  // "2(1.5,0,-3)(0,0.7071,0,0.7071)" with Arthur listed as "2.5"
  game::Role* arthur = role(RoleType::Arthur);
  ASSERT_NE(arthur, nullptr);
  // Created in this call, Arthur's own start keeps the placement: his saved one is all zero.
  const engine::Vector3 at = arthur->transform().position();
  EXPECT_FLOAT_EQ(at.x, 1.5f);
  EXPECT_FLOAT_EQ(at.z, -3.0f);
  // The second group is a quaternion in x, y, z, w order. With y and w both 0.7071 the yaw is 2 *
  // atan2(0.7071, 0.7071), which is 90 degrees.
  EXPECT_NEAR(game::Role::Yaw(arthur->transform().rotation()), 90.0f, 0.1f);
}

TEST_F(RoleManagerTest, AGenerateRoleForTheHeroineMovesNobody) {
  StartCastle(3);  // "0(5,0,5)(0,0,0,1)"
  // Id 0 is the heroine. Neither she nor Arthur may end up at (5,0,5), so the entry is dropped
  // rather than given to another character.
  EXPECT_EQ(heroine->transform().position(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(role(RoleType::Arthur)->transform().position(), (engine::Vector3{0, 0, 0}));
}

TEST_F(RoleManagerTest, ASavedPlacementWinsOverTheTemplate) {
  record().roleSavePosition[1] = {2.0f, 0.0f, -1.0f};
  // A quaternion with only y set is a half turn about the vertical axis, hence the yaw of 180
  // below.
  record().roleSaveRotation[1] = {0.0f, 1.0f, 0.0f, 0.0f};
  StartCastle(1);
  Step();
  EXPECT_EQ(role(RoleType::John)->transform().position(), (engine::Vector3{2.0f, 0.0f, -1.0f}));
  EXPECT_NEAR(game::Role::Yaw(role(RoleType::John)->transform().rotation()), 180.0f, 0.1f);
}

TEST_F(RoleManagerTest, CreatingACharacterTwiceCreatesItOnce) {
  StartCastle(0);
  EXPECT_NE(manager->CreateRoleWithRoleType(RoleType::Cat), nullptr);
  // Null means that nothing was created: the cat is already there, the heroine registered herself,
  // and None names no character.
  EXPECT_EQ(manager->CreateRoleWithRoleType(RoleType::Cat), nullptr);
  EXPECT_EQ(manager->CreateRoleWithRoleType(RoleType::Brena), nullptr);
  EXPECT_EQ(manager->CreateRoleWithRoleType(RoleType::None), nullptr);
}

TEST_F(RoleManagerTest, HidingSavesEveryPlacementAndShowingRestartsTheIdleCycle) {
  StartCastle(1);
  role(RoleType::John)->transform().SetPosition({3.0f, 0.0f, 4.0f});
  manager->HideAllRoles();
  for (const auto& [type, r] : manager->roleDictionary) EXPECT_FALSE(r->gameObject().activeSelf());
  EXPECT_EQ(record().roleSavePosition[1], (game::PositionInfo{3.0f, 0.0f, 4.0f}));
  // Cleared by hand, so that the true expected below can only come from ShowAllRoles.
  role(RoleType::John)->isIdleActionFinish = false;
  manager->ShowAllRoles();
  for (const auto& [type, r] : manager->roleDictionary) {
    EXPECT_TRUE(r->gameObject().activeSelf());
    EXPECT_TRUE(r->isIdleActionFinish);
  }
  EXPECT_EQ(role(RoleType::John)->transform().position(), (engine::Vector3{3.0f, 0.0f, 4.0f}));
}

TEST_F(RoleManagerTest, ACharacterDestroyedMeanwhileIsSkipped) {
  StartCastle(1);
  // Destroyed directly and not through the manager, so both calls below must cope with a character
  // that vanished without notice.
  engine::Object::DestroyImmediate(&role(RoleType::John)->gameObject());
  manager->HideAllRoles();
  manager->ShowAllRoles();
  EXPECT_TRUE(role(RoleType::Cat)->gameObject().activeSelf());
}

TEST_F(RoleManagerTest, TheRoleTableUnlocksTheRowsOfTheTaskInTheCurrentStage) {
  record().stage = 3;
  StartCastle(0);
  EXPECT_EQ(manager->GetUnlockRoleInfo(7), (std::vector<int32_t>{1, 3}));
  // The stage is read at the call, not at the start: the same task 7 now selects row 2 instead of
  // rows 1 and 3.
  record().stage = 4;
  EXPECT_EQ(manager->GetUnlockRoleInfo(7), (std::vector<int32_t>{2}));
  EXPECT_TRUE(manager->GetUnlockRoleInfo(8).empty());
}

}  // namespace
