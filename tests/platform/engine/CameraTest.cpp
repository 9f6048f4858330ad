// Camera: the main camera, and world / viewport / screen conversions both ways.
#include "engine/render/Camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::Vector3;

// Places cameras in front of a 1000 x 500 screen and checks that points convert correctly between
// world, viewport and screen space. The aspect of 2 from that resolution is behind most of the
// expected numbers, and z carries the distance ahead of the camera in both directions. The
// resolution is global, so the constructor sets it and the destructor resets it for other tests.
class CameraTest : public testing_support::EngineFixture {
 protected:
  CameraTest() { engine::Screen::SetResolution(1000, 500); }
  ~CameraTest() override { engine::Screen::Reset(); }

  static Camera& MakeCamera(const char* tag = "MainCamera") {
    auto& go = engine::GameObject::Create("Camera");
    go.SetTag(tag);
    return go.AddComponent<Camera>();
  }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  // The untagged camera is created first, so main() has to pass over it by tag and not simply take
  // the oldest.
  Camera& other = MakeCamera("Untagged");
  Camera& first = MakeCamera();
  Camera& second = MakeCamera();
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Disabled cameras and those on inactive objects aren't listed, which leaves just the untagged
  // one.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  engine::Object::DestroyImmediate(&other.gameObject());
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, OrthographicScreenPointsMapTheViewRectangle) {
  Camera& cam = MakeCamera();
  cam.SetOrthographic(true);
  cam.SetOrthographicSize(5);
  cam.transform().SetPosition({10, 20, -10});
  EXPECT_EQ(cam.pixelWidth(), 1000);
  EXPECT_EQ(cam.pixelHeight(), 500);
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
  // Half height 5, half width 10 around (10, 20).
  ExpectNear(cam.WorldToScreenPoint({10, 20, 0}), {500, 250, 10});
  // This is the bottom left corner of the view: 10 - 10 = 0 and 20 - 5 = 15. Its depth is 0 -
  // (-10) = 10.
  ExpectNear(cam.WorldToScreenPoint({0, 15, 0}), {0, 0, 10});
  ExpectNear(cam.WorldToViewportPoint({20, 25, 5}), {1, 1, 15});
  // x is 0.75 of the width, so 10 + 0.25 x 20 = 15; y is 0.25 of the height, so 20 - 0.25 x 10 =
  // 17.5. Depth 10 from z = -10 gives 0.
  ExpectNear(cam.ScreenToWorldPoint({750, 125, 10}), {15, 17.5f, 0});
  ExpectNear(cam.ScreenToViewportPoint({250, 500, 3}), {0.25f, 1, 3});
  ExpectNear(cam.ViewportToScreenPoint({0.5f, 0.5f, 1}), {500, 250, 1});
}

TEST_F(CameraTest, RotatedOrthographicCameraRoundTrips) {
  Camera& cam = MakeCamera();
  cam.SetOrthographic(true);
  cam.SetOrthographicSize(3);
  cam.transform().SetPosition({78.1f, 73.3f, -102.5f});
  cam.transform().SetEulerAngles({30, -45, 0});
  const Vector3 points[] = {{33.95f, 13.2f, -37.8f}, {80, 70, -90}, {70, 75, -100}};
  // The way back works because the screen point keeps its depth in z; x and y alone would only
  // name a line. The wider tolerance allows for float rounding through the rotation.
  for (Vector3 p : points) ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p)), p, 1e-2f);
  // The screen centre lies straight ahead.
  const Vector3 ahead = cam.transform().position() + cam.transform().rotation() * Vector3{0, 0, 7};
  ExpectNear(cam.WorldToScreenPoint(ahead), {500, 250, 7}, 1e-2f);
}

TEST_F(CameraTest, PerspectiveShrinksWithDistance) {
  Camera& cam = MakeCamera();
  cam.SetFieldOfView(90);  // half height = distance
  ExpectNear(cam.WorldToViewportPoint({0, 2, 2}), {0.5f, 1, 2});
  // At distance 4 the half height is 4, so a height of 2 lands at 0.5 + 0.5 x 2 / 4 = 0.75. At
  // distance 2 the same height touched the top edge.
  ExpectNear(cam.WorldToViewportPoint({0, 2, 4}), {0.5f, 0.75f, 4});
  // The half width at distance 4 is 4 x 2 = 8, which is where the right edge lies.
  ExpectNear(cam.ViewportToWorldPoint({1, 0.5f, 4}), {8, 0, 4});
  // A point on the camera's plane stays finite.
  const Vector3 v = cam.WorldToViewportPoint({1, 1, 0});
  // At depth 0 a plain perspective divide would be by zero.
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
  Camera& ortho = MakeCamera();
  ortho.SetOrthographic(true);
  const engine::Ray r = ortho.ScreenPointToRay({1000, 250, 0});
  // The right edge is at 5 x 2 = 10 with the default size, and the near plane at 0.3. Orthographic
  // rays all run parallel to the view axis.
  ExpectNear(r.origin, {10, 0, 0.3f});
  ExpectNear(r.direction, {0, 0, 1});

  Camera& persp = MakeCamera();
  persp.SetFieldOfView(90);
  const engine::Ray p = persp.ViewportPointToRay({0.5f, 1, 0});
  // With a 90 degree view the half height at distance 0.3 is also 0.3, so the ray starts at the
  // top of the near plane and leans outwards.
  ExpectNear(p.origin, {0, 0.3f, 0.3f});
  ExpectNear(p.direction, Vector3{0, 1, 1}.normalized());
}

TEST_F(CameraTest, ViewportRectPlacesThePixels) {
  Camera& cam = MakeCamera();
  cam.SetOrthographic(true);
  cam.SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(cam.pixelWidth(), 500);
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
  // The right half of the screen is 500 x 500 pixels and starts at x = 500, so its centre is 500 +
  // 250 = 750.
  ExpectNear(cam.WorldToScreenPoint({0, 0, 1}), {750, 250, 1});
}

}  // namespace
