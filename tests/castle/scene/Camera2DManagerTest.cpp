// The flat castle camera's rectangle around "Land".
#include "castle/scene/Camera2DManager.h"

#include <gtest/gtest.h>

#include "castle/scene/CameraHooks.h"
#include "core/config/GeneralConfig.h"
#include "core/hooks/StoryState.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Input;
using game::Camera2DManager;
using game::GeneralConfig;

// Drives the flat camera with an injected pointer and checks its position frame by frame. The
// fixture places "Land" away from the origin, so limits measured from the land differ from limits
// measured from zero, and touch is off so that the pointer path is the one used. Camera hooks and
// the story provider are global, so the destructor clears them for the next test.
class Camera2DManagerTest : public testing_support::EngineFixture {
 protected:
  Camera2DManagerTest() {
    game::CameraHooks::Reset();
    engine::Screen::SetResolution(720, 1280);
    Input::SetTouchSupported(false);
    engine::GameObject::Create("Land").transform().SetPosition({10, 20, 0});
    auto& go = engine::GameObject::Create("FlatCamera");
    go.AddComponent<engine::Camera>().SetOrthographic(true);
    flat = &go.AddComponent<Camera2DManager>();
  }
  ~Camera2DManagerTest() override {
    game::CameraHooks::Reset();
    game::StoryState::SetProvider({});
  }

  float X() const { return flat->transform().position().x; }
  float MaxX() const { return 10 + GeneralConfig::MaxMoveDistanceX; }

  Camera2DManager* flat = nullptr;
};

TEST_F(Camera2DManagerTest, DragClampsExactlyAtTheEdgeThenPushesBack) {
  EXPECT_EQ(flat->mapStartPos, engine::Vector3(10, 20, 0));
  flat->transform().SetPosition({MaxX() - 3, 20, -10});
  Input::InjectPointer({360, 640}, engine::PointerState::Down);
  Step();
  // The camera starts three units short of the edge, so a pull of six would overshoot by three.
  // The clamp lands on the edge itself, which is why the comparison is exact.
  Input::InjectPointer({0, 640}, engine::PointerState::Held);  // half the screen: +6 units
  Step();
  EXPECT_EQ(X(), MaxX());
  Input::InjectPointer({0, 640}, engine::PointerState::Up);
  Step();
  EXPECT_FALSE(flat->delayMoveX);  // the glide met the edge at once
  Step();
  // Two frames have passed since the release, each with one push-back step of PanSpeedX x 0.01.
  EXPECT_NEAR(X(), MaxX() - 2 * Camera2DManager::PanSpeedX * 0.01f, 1e-4);
  Step(40);
  // Forty more frames do not carry it further: the push-back ends by itself between 2 and 2.2
  // units inside the edge.
  EXPECT_LT(X(), MaxX() - 2);
  EXPECT_GT(X(), MaxX() - 2.2f);
}

// A story whose step is playing.
struct PlayingStory : game::StoryState {
  bool IsPlotFinish() const override { return false; }
  bool IsStepFinished() const override { return false; }
  void SkipNewStep() override {}
  void FinishRenameStep() override {}
};

TEST_F(Camera2DManagerTest, NoInputWhileAStoryStepRuns) {
  // Static, because the provider hands out its address until the fixture's destructor replaces the
  // provider, after this body has ended.
  static PlayingStory story;
  game::StoryState::SetProvider([]() -> game::StoryState* { return &story; });
  flat->transform().SetPosition({10, 20, -10});
  Input::InjectPointer({360, 640}, engine::PointerState::Down);
  Step();
  Input::InjectPointer({0, 640}, engine::PointerState::Held);
  Step();
  EXPECT_EQ(X(), 10);
}

TEST_F(Camera2DManagerTest, ControlledMoveWithoutDurationJumps) {
  flat->MoveTo(15, 25, 99, 0, 3.2f, 0, false);
  // The jump happens inside the call, before any frame, and z stays 0 although 99 is passed.
  EXPECT_EQ(flat->transform().position(), engine::Vector3(15, 25, 0));
  Step(2);
  EXPECT_FALSE(flat->xControlMove);
  EXPECT_FALSE(flat->controlScale);
}

}  // namespace
