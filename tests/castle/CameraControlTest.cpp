// The camera facade: scene placement, following a character and the castle depth rule.
#include "castle/CameraControl.h"

#include <gtest/gtest.h>

#include "support/CastleCameraScene.h"

namespace {

using game::CameraControl;

// Tests CameraControl in the scene built by the base fixture, and its depth rule both as bare
// arithmetic and through the default camera. A camera test prepares objects, hooks or the saved
// record first and then calls Step, because placement and following happen there. The results are
// read mainly from the camera manager's transform. The depth tests turn a screen height, an offset
// and a height on screen into a sorting order.
class CameraControlTest : public testing_support::CastleCameraScene {};

TEST_F(CameraControlTest, SceneStartTurnsTheLandAndRestoresTheSavedPlace) {
  auto& land = engine::GameObject::Create("LandRoot");
  auto& pivot = engine::GameObject::Create("Pivot", &land.transform());
  pivot.transform().SetPosition({4, 5, 6});
  control->landPivot = &pivot;
  game::UserDataManager::Instance().userData().cameraSavePositioin = game::PositionInfo{7, 8, 9};
  Step();
  // The recorded point is the pivot's place from before the land was moved and turned, although
  // the pivot is a child of the land.
  EXPECT_EQ(control->landScreenPivotPos, engine::Vector3(4, 5, 6));
  EXPECT_NEAR(land.transform().position().x, 33.95f, 1e-4);
  EXPECT_NEAR(land.transform().localEulerAngles().x, 30, 1e-3);
  EXPECT_EQ(manager->transform().position(), engine::Vector3(7, 8, 9));
}

TEST_F(CameraControlTest, EarlyTutorialPlayerStartsAtTheStartPosition) {
  game::UserDataManager::Instance().userData().tutorialProgress = 2;
  Step();
  EXPECT_EQ(manager->transform().position(), engine::Vector3(78.5f, 66.1f, -102.0f));
}

TEST_F(CameraControlTest, FollowedCharacterKeepsItsPlaceOnScreen) {
  auto& role = engine::GameObject::Create("Role");
  role.transform().SetPosition({2, 0, 3});
  // Only type 1 finds a character; other types give null, which stands for a character that is not
  // in the scene.
  game::CameraHooks::SetFindRole([&role](int type) { return type == 1 ? &role.transform() : nullptr; });
  Step();
  control->LockToRole(1);
  ASSERT_TRUE(control->lockToRole);
  const engine::Vector3 before = manager->transform().position();
  role.transform().Translate({1, 0, 0});
  Step();
  const engine::Vector3 d = manager->transform().position() - before;
  // The camera does not simply copy the character's step of 1 along x. It moves half as far on x
  // and z and sinks, which keeps the character at the same place on screen.
  EXPECT_NEAR(d.x, 0.5f, 1e-5);
  EXPECT_NEAR(d.y, -0.40825f, 1e-5);
  EXPECT_NEAR(d.z, 0.5f, 1e-5);
  control->UnlockToRole();
  role.transform().Translate({1, 0, 0});
  // Read after the character has moved again but before Step, so a camera that still followed
  // would show up as a difference.
  const engine::Vector3 unlocked = manager->transform().position();
  Step();
  EXPECT_EQ(manager->transform().position(), unlocked);
}

TEST_F(CameraControlTest, NoCharacterToFollowLeavesTheCameraFree) {
  Step();
  control->LockToRole(7);
  EXPECT_FALSE(control->lockToRole);
  EXPECT_TRUE(log.Contains("no character 7 to follow"));
}

struct DepthCase {
  int height;
  int offset;
  float screenY;
  int order;
};

TEST(CastleDepthRule, OffsetScalesWithScreenHeightAndDivisionTruncates) {
  // The rows follow height * offset / 720 + 10000 - screenY * 10, with the quotient and the
  // product each cut to a whole number. For the second row, 1440 * 3 / 720 = 6 and 250.5 * 10 =
  // 2505, so the order is 6 + 10000 - 2505 = 7501.
  const DepthCase cases[] = {
      {1000, -1, 100.0f, 8999},  // -1000 / 720 truncates to -1
      {1440, 3, 250.5f, 7501},
      {1440, 10, 0.0f, 10020},
      {720, 10, 0.0f, 10010},
      {720, 0, 12.39f, 9877},  // 123.9 cut to 123
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(CameraControl::SortingOrderAt(c.height, c.offset, c.screenY), c.order);
  }
}

TEST_F(CameraControlTest, DepthRuleReadsTheDefaultCamerasScreen) {
  Step();
  // The camera at (0, 0, -10), size 3.2: world y 0 is the middle of the 1280-pixel screen.
  EXPECT_EQ(CameraControl::GetSortingOrder({0, 0, 0}, 0), 10000 - 6400);
  // The offset part is 1280 * 9 / 720 = 16, and the middle of the screen gives 640 * 10 = 6400.
  EXPECT_EQ(CameraControl::GetSortingOrder({0, 0, 0}, 9), 16 + 10000 - 6400);
}

}  // namespace
