// A camera's size fitted to the screen's aspect.
#include "castle/scene/CameraHelper.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

// Adds the helper to a camera on a tall screen and checks the size it has set after one frame.
class CameraHelperTest : public testing_support::EngineFixture {};

TEST_F(CameraHelperTest, FitsTheSizeToTheScreenAspect) {
  engine::Screen::SetResolution(720, 1440);
  auto& go = engine::GameObject::Create("Camera");
  auto& camera = go.AddComponent<engine::Camera>();
  go.AddComponent<game::CameraHelper>();
  Step();
  // The height is twice the width, 1440 / 720 = 2, and the size is that ratio times 3.8, so 7.6.
  EXPECT_FLOAT_EQ(camera.orthographicSize(), 2.0f * 3.8f);
}

}  // namespace
