// The camera facade: scene placement, following a character, the castle depth rule and
// touches over the interface.
#include "castle/scene/CameraControl.h"

#include <gtest/gtest.h>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "levelui/TutorialManager.h"
#include "support/CastleCameraScene.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using game::CameraControl;

// Checks what the camera facade does on top of the manager: placing camera and land at the first
// frame, shifting the camera along with a locked character, and turning a world point into a
// sorting order. Everything the placement reads, such as the pivot and the user record, has to be
// set before the first Step. The last fixture lays a panel over half the screen under three kinds
// of interface and sends the same gestures to both halves.
class CameraControlTest : public testing_support::CastleCameraScene {};

TEST_F(CameraControlTest, SceneStartTurnsTheLandAndRestoresTheSavedPlace) {
  auto& land = engine::GameObject::Create("LandRoot");
  auto& pivot = engine::GameObject::Create("Pivot", &land.transform());
  // The pivot is a child of the land, so turning the land moves it too. The recorded position must
  // be the one from before the turn.
  pivot.transform().SetPosition({4, 5, 6});
  control->landPivot = &pivot;
  game::UserDataManager::Instance().userData().cameraSavePositioin = game::PositionInfo{7, 8, 9};
  Step();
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
  // Only type 1 resolves to a character; other types give null.
  game::CameraHooks::SetFindRole([&role](int type) { return type == 1 ? &role.transform() : nullptr; });
  Step();
  control->LockToRole(1);
  ASSERT_TRUE(control->lockToRole);
  const engine::Vector3 before = manager->transform().position();
  role.transform().Translate({1, 0, 0});
  Step();
  const engine::Vector3 d = manager->transform().position() - before;
  // The camera follows along its own pan axes and not by the character's step. One unit of x
  // becomes 0.7071 x 0.7071 = 0.5 on both x and z, and 0.7071 x 0.5774 = 0.40825 downwards, which
  // keeps the character at the same screen point.
  EXPECT_NEAR(d.x, 0.5f, 1e-5);
  EXPECT_NEAR(d.y, -0.40825f, 1e-5);
  EXPECT_NEAR(d.z, 0.5f, 1e-5);
  control->UnlockToRole();
  role.transform().Translate({1, 0, 0});
  const engine::Vector3 unlocked = manager->transform().position();
  Step();
  EXPECT_EQ(manager->transform().position(), unlocked);
}

TEST_F(CameraControlTest, NoCharacterToFollowLeavesTheCameraFree) {
  Step();
  control->LockToRole(7);
  // The lock is refused at once, so later frames have no missing character to follow.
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
  // The order is offset x height / 720 in whole numbers, plus 10000, minus ten times the screen y
  // cut to a whole number. For 1440, 3 and 250.5 that is 6 + 10000 - 2505 = 7501, so things lower
  // on the screen are drawn in front.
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
  // The offset scales with the 1280-pixel height: 9 x 1280 / 720 = 16. The middle of the screen
  // takes away 640 x 10.
  EXPECT_EQ(CameraControl::GetSortingOrder({0, 0, 0}, 9), 16 + 10000 - 6400);
}

// A touch that starts over an interface element neither drags nor pinches the castle: the
// castle display (drawn on the "UI" canvas it sits under), an open dialog, the tutorial overlay.
enum class Overlay { CastleDisplay, Dialog, Tutorial };

class CameraTouchOverInterface : public testing_support::CastleCameraScene,
                                 public testing::WithParamInterface<Overlay> {
 protected:
  CameraTouchOverInterface() {
    Step();  // the facade places the camera
    engine::Transform* canvasHolder = nullptr;
    switch (GetParam()) {
      case Overlay::CastleDisplay: {
        canvasHolder = &Canvas("UI", nullptr);
        engine::GameObject::Create<engine::RectTransform>("CastleSceneUI", canvasHolder)
            .AddComponent<game::CastleSceneUIManager>();
        break;
      }
      case Overlay::Dialog:
        canvasHolder = &Canvas("Dialogs", nullptr);
        canvasHolder->gameObject().AddComponent<game::DialogManagerTemp>();
        break;
      case Overlay::Tutorial: {
        auto& tutorial = engine::GameObject::Create("TutorialManager(Clone)").AddComponent<game::TutorialManager>();
        // The canvas hangs below the tutorial manager, while in the dialog case the manager sits
        // on the canvas itself.
        canvasHolder = &Canvas("Tutorial1", &tutorial.transform());
        break;
      }
    }
    // A panel over the left half of the screen.
    auto& panel = engine::GameObject::Create<engine::RectTransform>("Panel", canvasHolder);
    auto& rect = static_cast<engine::RectTransform&>(panel.transform());
    rect.SetSizeDelta({kWidth / 2.0f, static_cast<float>(kHeight)});
    // Half the width, moved a quarter to the left of the centre, covers x from 0 to 360. A touch
    // at 300 starts on the panel and one at 600 beside it.
    rect.SetAnchoredPosition({-kWidth / 4.0f, 0});
    panel.AddComponent<engine::Image>();
    Step();
  }

  static engine::Transform& Canvas(const std::string& name, engine::Transform* parent) {
    auto& go = engine::GameObject::Create<engine::RectTransform>(name, parent);
    go.AddComponent<engine::Canvas>();
    go.AddComponent<engine::GraphicRaycaster>();
    return go.transform();
  }

  // Drags one finger 200 pixels to the left from x, then pinches two fingers apart there.
  void DragAndPinchFrom(float x) {
    Input::InjectTouch(0, {x, 640}, TouchPhase::Began);
    Step();
    Input::InjectTouch(0, {x - 200, 640}, TouchPhase::Moved);
    Step();
    Input::InjectTouch(0, {x - 200, 640}, TouchPhase::Ended);
    // Three frames without a finger separate the gestures, so the pinch starts fresh and is not
    // read as a second finger joining the drag.
    Step(3);
    Input::InjectTouch(0, {x, 600}, TouchPhase::Began);
    Input::InjectTouch(1, {x + 20, 600}, TouchPhase::Began);
    Step();
    // The gap grows from 20 to 120 pixels. Starting from 300, this finger ends at 420, off the
    // panel, so the case also shows that the place where a touch begins is what decides.
    Input::InjectTouch(1, {x + 120, 600}, TouchPhase::Moved);
    Step();
    Input::InjectTouch(0, {x, 600}, TouchPhase::Ended);
    Input::InjectTouch(1, {x + 120, 600}, TouchPhase::Ended);
    Step(3);
  }
};

TEST_P(CameraTouchOverInterface, DoesNotMoveOrZoomTheCamera) {
  const engine::Vector3 before = Position();
  DragAndPinchFrom(300);  // over the panel
  EXPECT_EQ(Position(), before);
  EXPECT_FLOAT_EQ(Size(), 3.2f);
  // Beside the panel the same gestures drag and zoom.
  DragAndPinchFrom(600);
  EXPECT_NE(Position(), before);
  // The pinch beside the panel widens by 100 pixels, enough to take the size well below 3.2.
  EXPECT_LT(Size(), 3.2f);
}

INSTANTIATE_TEST_SUITE_P(Overlays, CameraTouchOverInterface,
                         testing::Values(Overlay::CastleDisplay, Overlay::Dialog, Overlay::Tutorial));

}  // namespace
