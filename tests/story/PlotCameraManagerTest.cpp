// The story camera on virtual time: controlled moves that report when the zoom ends, follows
// that report one frame later, the legacy key moves of the camera table and their bad rows.
#include "story/PlotCameraManager.h"

#include <gtest/gtest.h>

#include "PlotScene.h"
#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "castle/scene/CameraHooks.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {

using game::PlotCameraManager;
using namespace testing_support;

class PlotCameraManagerTest : public PlotScene {
 protected:
  PlotCameraManagerTest() {
    engine::Screen::SetResolution(720, 1280);
    cam = &AddCastleCamera("CastleCamera");
    control = cameraControl;
    record().cameraSavePositioin = game::PositionInfo{0, 0, -10};
    // No conversation manager: a conversation section stays open, so the conditions can be read.
    StartPlot(All & ~Dialog);
    camera = PlotCameraManager::Instance();
  }

  engine::Vector3 Position() const { return cam->transform().position(); }

  engine::Camera* cam = nullptr;
  game::CameraControl* control = nullptr;
  PlotCameraManager* camera = nullptr;
};

TEST_F(PlotCameraManagerTest, AMoveReportsWhenItsZoomEndsAndASecondEndIsSwallowed) {
  game::CDAction action = CameraAction();
  action.camConfig.pos = {1.0f, 2.0f, -4.0f};
  action.camConfig.size = 3.0f;
  action.camConfig.tm = 1.0f;
  // Only the conversation section is borrowed from the helper's action. The step then has two
  // conditions, the camera's at index 0 and the conversation's at index 1.
  action.convConfig = ConversationAction({"#Key|Name|Brena|Pic|Left"}).convConfig;
  game::Task task = TaskOf({action});
  plot->StartNewPlot(&task);
  // The camera moves first and then zooms, each over the section's time.
  StepSeconds(1.5f);
  EXPECT_EQ(plot->stepFinishCondition, (std::vector<bool>{false, false})) << "the zoom is still running";
  // The first 1.5 s end inside the zoom, which runs from 1 s to 2 s; these 0.6 s take the clock to
  // 2.1 s, past its end.
  StepSeconds(0.6f);
  EXPECT_NEAR(cam->orthographicSize(), 3.0f, 0.05f);
  EXPECT_EQ(plot->stepFinishCondition, (std::vector<bool>{true, false}));
  // The report must tick the camera's own condition and not the next open one; otherwise a doubled
  // zoom end would complete a step whose conversation is still running.
  game::CameraHooks::PlotCameraFinishStep();  // a second end of the same zoom
  EXPECT_EQ(plot->stepFinishCondition, (std::vector<bool>{true, false})) << "the conversation's is not taken";
}

TEST_F(PlotCameraManagerTest, AFollowReportsOneFrameAfterItStartsAndKeepsFollowing) {
  StartRoles();
  game::CDAction action = CameraAction();
  action.camConfig.isFollow = true;
  action.camConfig.followRole = game::RoleType::Brena;
  action.convConfig = ConversationAction().convConfig;
  game::Task task = TaskOf({action});
  plot->StartNewPlot(&task);
  EXPECT_FALSE(camera->isStepFinished);
  EXPECT_EQ(plot->stepFinishCondition, (std::vector<bool>{false, false}));
  Step();
  EXPECT_TRUE(camera->isStepFinished);
  EXPECT_EQ(plot->stepFinishCondition, (std::vector<bool>{true, false}));
  // A follow has no arrival to wait for, so its condition is met after a frame while the lock
  // stays on; the open conversation keeps the step alive here.
  EXPECT_TRUE(control->lockToRole) << "the follow lasts until the step ends";
}

// One row of the camera table and what it leads to. position is "(x,y,z);size", a bare size or
// empty; target and size are where the camera must stand and its orthographic size at the end.
struct LegacyMove {
  const char* name;
  bool lockToRole;
  const char* position;
  engine::Vector3 target;
  float size;
};

class PlotCameraLegacyMove : public PlotCameraManagerTest, public ::testing::WithParamInterface<LegacyMove> {};

TEST_P(PlotCameraLegacyMove, MovesToTheRowsPositionAndSizeOverItsTime) {
  const LegacyMove& move = GetParam();
  // The first row is a decoy: taking it instead of searching by key would send the camera to
  // (9,9,9). Move and zoom take 0.5 s each, so 1.25 s covers both.
  camera->cameraConfig = {{"Other", 0, "(9,9,9);9", 1.0f, 0.0f}, {"Hall", 0, move.position, 0.5f, 0.0f}};
  camera->StartCamera("Hall", move.lockToRole, "B");
  EXPECT_FALSE(camera->isStepFinished);
  // The move, then the zoom.
  StepSeconds(1.25f);
  EXPECT_NEAR(Position().x, move.target.x, 0.05f);
  EXPECT_NEAR(Position().y, move.target.y, 0.05f);
  EXPECT_NEAR(Position().z, move.target.z, 0.05f);
  EXPECT_NEAR(cam->orthographicSize(), move.size, 0.05f);
  EXPECT_TRUE(camera->isStepFinished) << "the zoom's end reported";
}

// Two rows give no coordinates: a bare size with the role lock is expected to end at (1,1,1), and
// an empty text at (0,0,0) with size 3.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlotCameraLegacyMove,
    ::testing::Values(LegacyMove{"PositionAndSize", false, "(2.5,1,-3);4", {2.5f, 1.0f, -3.0f}, 4.0f},
                      LegacyMove{"RoleFollowingSizeOnly", true, "4.5", {1.0f, 1.0f, 1.0f}, 4.5f},
                      LegacyMove{"NoPosition", false, "", {0.0f, 0.0f, 0.0f}, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotCameraManagerTest, AMalformedLegacyPositionOrTextLogsAndReportsAtOnceWithoutMoving) {
  const engine::Vector3 before = Position();
  for (const char* position : {"(2.5;4", "(a,1,-3);4", "(2.5,1,-3);big", "2.5,1,-3"}) {
    camera->cameraConfig = {{"Bad", 0, position, 0.5f, 0.0f}};
    camera->StartCamera("Bad", false, "");
    EXPECT_TRUE(camera->isStepFinished) << position;
  }
  for (const char* text : {"(1,2)", "(1,2,3);", "1,2,3;4"}) {
    // StartCamera clears this flag itself, but RunCameraActionFromString is called without it
    // here, so a stale true from the round before would pass the check.
    camera->isStepFinished = false;
    camera->RunCameraActionFromString(text);
    EXPECT_TRUE(camera->isStepFinished) << text;
  }
  StepSeconds(1.0f);
  EXPECT_EQ(Position(), before);
  EXPECT_TRUE(log.Contains("cannot be read"));
}

TEST_F(PlotCameraManagerTest, AMoveTheCameraCannotFinishEndsItsStepAfterItsTimeAndAGrace) {
  game::CDAction action = CameraAction();
  action.camConfig.pos = {1.0f, 2.0f, -4.0f};
  action.camConfig.size = 3.0f;
  action.camConfig.tm = 1.0f;
  action.convConfig = ConversationAction().convConfig;
  game::Task task = TaskOf({action});
  plot->StartNewPlot(&task);
  Step();
  // Something else holds the camera back every frame, so it never arrives.
  auto holdBack = [this] {
    // Only x is forced back, to -5 against a target of 1, so the move stays unfinished on that
    // axis.
    engine::Vector3 p = Position();
    p.x = -5.0f;
    cam->transform().SetPosition(p);
  };
  // The time counts twice because the move and the zoom each take it; the grace comes on top.
  const float limit = 2 * 1.0f + PlotCameraManager::kMoveGraceSeconds;
  for (int i = 0; i < static_cast<int>((limit - 0.1f) / kFrameTime); ++i) {
    holdBack();
    Step();
  }
  EXPECT_FALSE(camera->isStepFinished);
  // The first loop stops about 0.1 s short of the limit; twelve frames, 0.2 s at sixty a second,
  // carry the clock over it.
  for (int i = 0; i < 12; ++i) {
    holdBack();
    Step();
  }
  EXPECT_TRUE(camera->isStepFinished);
  EXPECT_EQ(plot->stepFinishCondition, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains("has not reached its target"));
  EXPECT_FALSE(control->camera3D->xControlMove) << "the move was stopped";
}

TEST_F(PlotCameraManagerTest, AnEarlierMovesLimitDoesNotEndALaterMove) {
  camera->cameraConfig = {{"Quick", 0, "(1,1,-4);4", 0.2f, 0.0f}, {"Slow", 0, "(3,2,-6);3", 2.0f, 0.0f}};
  camera->StartCamera("Quick", false, "");
  ASSERT_TRUE(StepUntil([this] { return camera->isStepFinished; }, 120));
  camera->StartCamera("Slow", false, "");
  // Longer than the quick move's whole limit, so a limit left over from it would have struck by
  // now. The slow move needs 2 s for each half, 4 s in all.
  StepSeconds(2 * 0.2f + PlotCameraManager::kMoveGraceSeconds + 0.2f);
  EXPECT_FALSE(camera->isStepFinished) << "the slow move is still zooming";
  EXPECT_FALSE(log.Contains("has not reached its target"));
}

TEST_F(PlotCameraManagerTest, ALegacyKeyWithNoRowReportsAtOnce) {
  camera->StartCamera("Nowhere", false, "");
  EXPECT_TRUE(camera->isStepFinished);
  EXPECT_FALSE(camera->currCameraData.has_value());
}

TEST_F(PlotCameraManagerTest, ACameraTextMovesAsTheRecorderWroteIt) {
  camera->isStepFinished = false;
  // Spaces around the numbers are accepted; the third part is the time, 0.5 s each for move and
  // zoom.
  camera->RunCameraActionFromString("( 1.5 , 2 , -6 );4.5;0.5");
  StepSeconds(1.25f);
  EXPECT_NEAR(Position().x, 1.5f, 0.05f);
  EXPECT_NEAR(Position().z, -6.0f, 0.05f);
  EXPECT_NEAR(cam->orthographicSize(), 4.5f, 0.05f);
}

}  // namespace
