// The castle camera's drag, glide, pinch and wheel zoom, spring-back and controlled moves.
#include "castle/scene/Camera3DManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "castle/scene/CameraMoveLimitManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/CastleCameraScene.h"
#include "core/config/GeneralConfig.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using game::Camera3DManager;

// Feeds touches, pointer and wheel input to the castle camera and checks position, size and the
// manager's state after counted frames. Input is injected first and takes effect at the next Step,
// so the number of steps between two injections is part of each case. Drags turn into glides on
// release, zooms spring back from beyond a limit, and moves ordered through the control report
// their end through CameraHooks. Pan speeds are static and follow the camera size, so expected
// distances are worked out from the current speeds.
class Camera3DManagerTest : public testing_support::CastleCameraScene {
 protected:
  Camera3DManagerTest() { Step(); }  // the facade places the camera at its first frame
};

TEST_F(Camera3DManagerTest, WakeSetsStartSizeAndSpeedsFromIt) {
  EXPECT_FLOAT_EQ(Size(), game::GeneralConfig::StartCameraSize);
  // At size 3.2 the factor is 3.2 / 8 = 0.4, giving 12 across and 6.4 up.
  EXPECT_FLOAT_EQ(Camera3DManager::PanSpeedX, 3.2f / 8 * 30);
  EXPECT_FLOAT_EQ(Camera3DManager::PanSpeedY, 3.2f / 8 * 16);
  EXPECT_TRUE(Input::multiTouchEnabled());
}

TEST_F(Camera3DManagerTest, FirstPinchFrameOnlyRecordsThenDistanceZooms) {
  Input::InjectTouch(0, {300, 600}, TouchPhase::Began);
  Input::InjectTouch(1, {400, 600}, TouchPhase::Began);
  Step();
  EXPECT_FLOAT_EQ(Size(), 3.2f);
  EXPECT_TRUE(manager->zoomActive);
  // Fingers 100 px further apart: size -= 100 x 0.01.
  Input::InjectTouch(1, {500, 600}, TouchPhase::Moved);
  Step();
  EXPECT_NEAR(Size(), 2.2f, 1e-5);
  // The pan speed follows the new size in the same frame: 2.2 / 8 x 30 = 8.25.
  EXPECT_FLOAT_EQ(Camera3DManager::PanSpeedX, Size() / 8 * 30);
}

TEST_F(Camera3DManagerTest, ReleasedDragGlidesOn) {
  Input::InjectTouch(0, {360, 640}, TouchPhase::Began);
  Step();
  Input::InjectTouch(0, {300, 640}, TouchPhase::Moved);
  Step();
  const engine::Vector3 afterDrag = Position();
  EXPECT_GT(afterDrag.x, 0);  // the finger pulls the land left: the camera goes +x
  Input::InjectTouch(0, {300, 640}, TouchPhase::Ended);
  Step(2);  // the frame that sees no finger arms the glide; it moves from the next one
  EXPECT_TRUE(manager->delayMoveX);
  EXPECT_EQ(Position(), afterDrag);
  Step();
  const engine::Vector3 gliding = Position();
  EXPECT_NE(gliding.x, afterDrag.x);
  // A sideways drag runs along the ground's diagonal, so x and z change by the same amount.
  EXPECT_NEAR(gliding.x - afterDrag.x, gliding.z - (afterDrag.z), 1e-5);
}

TEST_F(Camera3DManagerTest, SecondFingerEndsDragWithoutGlide) {
  Input::InjectTouch(0, {360, 640}, TouchPhase::Began);
  Step();
  Input::InjectTouch(0, {300, 640}, TouchPhase::Moved);
  Step();
  Input::InjectTouch(1, {500, 900}, TouchPhase::Began);
  Step();
  EXPECT_FALSE(manager->panActive);
  // Both fingers lift in the same frame, so neither is left over to begin a new drag.
  Input::InjectTouch(0, {300, 640}, TouchPhase::Ended);
  Input::InjectTouch(1, {500, 900}, TouchPhase::Ended);
  // Three frames give a wrongly armed glide time to start before the resting place is taken.
  Step(3);
  const engine::Vector3 rest = Position();
  Step(5);
  EXPECT_FALSE(manager->delayMoveX);
  EXPECT_FALSE(manager->delayMoveY);
  EXPECT_EQ(Position(), rest);
}

TEST_F(Camera3DManagerTest, FingerLeftFromPinchDoesNotDrag) {
  Input::InjectTouch(0, {300, 600}, TouchPhase::Began);
  Input::InjectTouch(1, {400, 600}, TouchPhase::Began);
  Step();
  Input::InjectTouch(1, {400, 600}, TouchPhase::Ended);
  Step(2);
  const engine::Vector3 before = Position();
  // The remaining finger travels 200 pixels across and 300 down. Taken for a drag, that would
  // visibly move the camera.
  Input::InjectTouch(0, {100, 300}, TouchPhase::Moved);
  Step();
  EXPECT_EQ(Position(), before);
}

TEST_F(Camera3DManagerTest, WheelZoomToMaxSpringsBackToAtMost49) {
  Input::SetTouchSupported(false);
  Input::InjectScroll({0, -100});
  Step();
  // Clamped at 5.4, then the first spring-back step of that frame.
  EXPECT_NEAR(Size(), 5.3f, 1e-5);
  // From 5.3 in steps of 0.1 the size needs about four frames to reach 4.9. The lower bound of 4.7
  // leaves room for one step more through rounding, and the frames after it show that the size has
  // come to rest.
  Step(10);
  EXPECT_LE(Size(), 4.9f);
  EXPECT_GT(Size(), 4.7f);
  const float rest = Size();
  Step(5);
  EXPECT_FLOAT_EQ(Size(), rest);
}

TEST_F(Camera3DManagerTest, MouseDragPansAlongTheIsometricAxes) {
  Input::SetTouchSupported(false);
  const engine::Vector3 start = Position();
  Input::InjectPointer({360, 640}, engine::PointerState::Down);
  Step();
  Input::InjectPointer({288, 512}, engine::PointerState::Held);
  Step();
  const engine::Vector3 d = Position() - start;
  // 72 px of 720 and 128 px of 1280: a tenth of the viewport each way.
  EXPECT_NEAR(d.x, 0.1f * Camera3DManager::kCos45 * Camera3DManager::PanSpeedX, 1e-4);
  EXPECT_NEAR(d.z, d.x, 1e-6);
  EXPECT_NEAR(d.y, 0.1f / Camera3DManager::kCos30 * Camera3DManager::PanSpeedY, 1e-4);
}

TEST_F(Camera3DManagerTest, MouseReleaseWithoutADragDoesNotGlide) {
  Input::SetTouchSupported(false);
  // A drag and its glide, run out.
  Input::InjectPointer({360, 640}, engine::PointerState::Down);
  Step();
  Input::InjectPointer({340, 630}, engine::PointerState::Held);
  Step();
  Input::InjectPointer({340, 630}, engine::PointerState::Up);
  // The old glide has to be over, or its remaining movement would be mistaken for one started by
  // the release below.
  Step(200);
  // A press on a panel, which closes under the pointer before the release: taken for the end
  // of the old drag it would glide by units. (Without limit markers here the push-back creeps
  // by a hair.)
  engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  auto& panel = engine::GameObject::Create<engine::RectTransform>("Panel");
  panel.AddComponent<engine::Canvas>();
  panel.AddComponent<engine::GraphicRaycaster>();
  // Larger than the screen on both sides, so the press at (700, 100) is sure to land on the panel.
  static_cast<engine::RectTransform&>(panel.transform()).SetSizeDelta({4000, 4000});
  panel.AddComponent<engine::Image>();
  Step();
  const engine::Vector3 from = Position();
  Input::InjectPointer({700, 100}, engine::PointerState::Down);
  Step();
  // Closed between press and release: the press was over the interface, the release is over the
  // bare castle.
  panel.SetActive(false);
  Input::InjectPointer({700, 100}, engine::PointerState::Up);
  Step(30);
  const engine::Vector3 moved = Position() - from;
  EXPECT_LT(std::fabs(moved.x), 0.01f);
  EXPECT_LT(std::fabs(moved.y), 0.01f);
}

TEST_F(Camera3DManagerTest, GlideYSpeedIsClampedAtEveryZoom) {
  Input::SetTouchSupported(false);
  for (float size : {2.0f, 3.2f, 5.4f}) {
    SCOPED_TRACE(size);
    camera->SetOrthographicSize(size);
    // The size was set directly on the camera, so the manager's remembered size and the pan speeds
    // are brought into line by hand before the drag.
    manager->lastCameraSize = size;
    manager->AdjustSpeed();
    manager->isUnderPlot = true;  // holds the glide so the clamped speed stays readable
    Input::InjectPointer({360, 100}, engine::PointerState::Down);
    Step();
    // A pull of 1100 pixels within one frame is fast enough to hit the clamp at all three sizes,
    // so the same speed is expected each time.
    Input::InjectPointer({360, 1200}, engine::PointerState::Held);
    Step();
    Input::InjectPointer({360, 1200}, engine::PointerState::Up);
    Step();
    EXPECT_NEAR(manager->dragSpeedY, -0.2666667f, 1e-6);
    EXPECT_TRUE(manager->delayMoveY);
  }
}

TEST_F(Camera3DManagerTest, GlideEndsWithinAFrameOfASignChange) {
  // The glide's state is set by hand instead of through a drag, so the speed and the slow-down are
  // exact.
  manager->delayMoveX = true;
  manager->dragTM = 1;
  manager->dragDis = {1, 0, 0};
  manager->dragSpeedX = 0.1f;
  manager->perSlowDown = 0.75f;  // a slow-down step of 1.5 x the speed crosses zero
  const engine::Vector3 start = Position();
  Step();
  // The speed goes from 0.1 to 0.1 - 0.15 = -0.05, and that frame still moves the camera by it.
  // The sign change is only acted on in the following frame, which ends the glide without moving.
  EXPECT_NEAR(Position().x - start.x, -0.05f * Camera3DManager::kCos45, 1e-6);
  EXPECT_TRUE(manager->delayMoveX);
  const engine::Vector3 once = Position();
  Step();
  EXPECT_FALSE(manager->delayMoveX);
  EXPECT_EQ(Position(), once);
}

TEST_F(Camera3DManagerTest, GoTo2DPositionWithTimeZeroJumpsAndReportsNextFrame) {
  int reports = 0;
  game::CameraHooks::SetPlotCameraFinishStep([&reports] { ++reports; });
  control->GoTo2DPosition(10, 20, -30, 4.0f, 0);
  EXPECT_EQ(Position(), engine::Vector3(10, 20, -30));
  EXPECT_FLOAT_EQ(Size(), 4.0f);
  // The jump itself is done within the call, but the report waits for a frame, so the caller has
  // returned before its step is finished.
  EXPECT_EQ(reports, 0);
  Step();
  EXPECT_EQ(reports, 1);
  Step(3);
  EXPECT_EQ(reports, 1);
}

TEST_F(Camera3DManagerTest, TimedMoveThenZoomReachesTargetAndReportsOnce) {
  int reports = 0;
  game::CameraHooks::SetPlotCameraFinishStep([&reports] { ++reports; });
  control->GoTo2DPosition(6, 0, -10, 4.4f, 1.0f);
  Step(30);
  // The move starts at x 0 and is about halfway to 6 after thirty frames; the wide bounds leave
  // its easing open.
  EXPECT_GT(Position().x, 2);
  EXPECT_LT(Position().x, 4);
  EXPECT_FLOAT_EQ(Size(), 3.2f);  // the zoom waits for the move
  Step(32);
  EXPECT_FLOAT_EQ(Position().x, 6);
  Step(70);
  // The zoom only starts once the move is over, so it needs its own run of frames. The single
  // report covers both parts.
  EXPECT_NEAR(Size(), 4.4f, 0.03f);
  EXPECT_EQ(reports, 1);
}

TEST_F(Camera3DManagerTest, BuildingMoveReportsItsEnd) {
  int moves = 0;
  game::CameraHooks::SetBuildMoveFinish([&moves] { ++moves; });
  control->BuildControlMoveToPosition(1, 1, 1, 0.5f);
  // The control works out the camera position that goes with the requested place during the call,
  // so the target can be read before any frame has run.
  const engine::Vector3 target = control->camera3DTargetPosition;
  Step(40);
  EXPECT_EQ(Position(), target);
  EXPECT_EQ(moves, 1);
}

TEST_F(Camera3DManagerTest, TutorialZoomHoldsTheSizeUntilFinished) {
  // 5.2 lies above the 4.9 that the spring-back enforces. It holds for five frames only because
  // the tutorial zoom is active; once that is finished, the spring-back brings the size down.
  control->TutorialScaleCamera(5.2f, 0);
  Step(5);
  EXPECT_FLOAT_EQ(Size(), 5.2f);
  control->FinishTutorialScale();
  Step(10);
  EXPECT_LE(Size(), 4.9f);
}

TEST_F(Camera3DManagerTest, LeavingTheSceneStoresThePosition) {
  manager->transform().SetPosition({3, 4, 5});
  // Deactivating the object is what makes the manager write its position into the user record.
  manager->gameObject().SetActive(false);
  const auto& saved = game::UserDataManager::Instance().userData().cameraSavePositioin;
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, (game::PositionInfo{3, 4, 5}));
}

struct LimitCase {
  float size;
  float x;
  float y;
};

// The limits grow in a straight line below size 8: each unit adds about 1.783 to x and 0.997 to y.
// At 3.2 that is 125 + 4.8 x 1.783 = 133.56 and 125 + 4.8 x 0.997 = 129.784. The minimum is the
// maximum mirrored. The results go to static values in GeneralConfig, so no scene is needed.
TEST(CameraMoveLimitManager, DealCameraMoveLimitWidensAsTheCameraZoomsIn) {
  const LimitCase cases[] = {{2.0f, 135.7f, 130.98f}, {3.2f, 133.56f, 129.784f}, {8.0f, 125, 125}};
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.size);
    game::CameraMoveLimitManager::DealCameraMoveLimit(c.size);
    EXPECT_NEAR(game::GeneralConfig::MaxMoveDistanceX, c.x, 1e-4);
    EXPECT_NEAR(game::GeneralConfig::MinMoveDistanceX, -c.x, 1e-4);
    EXPECT_NEAR(game::GeneralConfig::MaxMoveDistanceY, c.y, 1e-4);
    EXPECT_NEAR(game::GeneralConfig::MinMoveDistanceY, -c.y, 1e-4);
  }
}

class CameraLimitTest : public Camera3DManagerTest {
 protected:
  engine::GameObject& Marker(const char* name, engine::Vector3 at) {
    auto& marker = engine::GameObject::Create(name);
    marker.transform().SetPosition(at);
    return marker;
  }
  // The other three markers stand far outside the view, so the left one alone decides whether the
  // camera is out of its limits.
  void PlaceLimits(float left) {
    auto& object = engine::GameObject::Create("Limits");
    limits = &object.AddComponent<game::CameraMoveLimitManager>();
    limits->leftLimit = &Marker("left", {left, 0, 0});
    limits->rightLimit = &Marker("right", {1000, 0, 0});
    limits->upLimit = &Marker("up", {0, 1000, 0});
    limits->downLimit = &Marker("down", {0, -1000, 0});
  }
  game::CameraMoveLimitManager* limits = nullptr;
};

TEST_F(CameraLimitTest, MarkerPastTheScreenEdgeIsOutAndBlocksTheDrag) {
  PlaceLimits(-1000);
  EXPECT_FALSE(limits->JudgeOutOfLimit());
  EXPECT_LT(limits->leftLimitNumber, 0);
  limits->leftLimit->transform().SetPosition({0, 0, 0});  // the middle of the screen
  EXPECT_TRUE(limits->JudgeOutOfLimit());
  // The number tells how many pixels the marker has come inside the left screen edge: negative
  // while it is off screen, half the width when it stands in the middle.
  EXPECT_NEAR(limits->leftLimitNumber, kWidth / 2.0f, 1e-3);
  Input::SetTouchSupported(false);
  Input::InjectPointer({360, 640}, engine::PointerState::Down);
  Step();
  const engine::Vector3 before = Position();
  Input::InjectPointer({300, 640}, engine::PointerState::Held);
  Step();
  EXPECT_EQ(Position(), before);  // out of limits: the drag moves nothing
  Input::InjectPointer({300, 640}, engine::PointerState::Up);
  Step();
  // Released: no glide, the push-back steps away from the left marker.
  EXPECT_FALSE(manager->delayMoveX);
  // The factor is 0.01 x cos 45°, so at pan speed 12 one push-back step is about 0.085 along both
  // x and z.
  EXPECT_NEAR(Position().x - before.x, Camera3DManager::PanSpeedX * 0.0070710676f, 1e-5);
  EXPECT_NEAR(Position().z - before.z, Camera3DManager::PanSpeedX * 0.0070710676f, 1e-5);
}

}  // namespace
