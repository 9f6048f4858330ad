// Physics: 3D ray casts against box colliders by layer mask.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "support/EngineFixture.h"

namespace {

using engine::BoxCollider;
using engine::LayerMask;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// Builds box colliders in code, casts rays at them and checks which box is hit, where and on which
// face. The fixture names layers 8 and 9 before each test and resets the names in its destructor,
// because they are held statically and would otherwise carry over into the next test. Each scene
// comes from Box, and the boxes are then moved, turned, relayered or disabled to turn a hit into a
// miss.
class PhysicsTest : public testing_support::EngineFixture {
 protected:
  PhysicsTest() {
    LayerMask::SetLayerName(8, "Role");
    LayerMask::SetLayerName(9, "Plane");
  }
  ~PhysicsTest() override { LayerMask::Reset(); }

  static BoxCollider& Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
    auto& go = engine::GameObject::Create(name);
    go.transform().SetPosition(at);
    go.SetLayer(layer);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
};

TEST_F(PhysicsTest, NearestBoxInTheMaskIsHit) {
  Box("plane", {0, 0, 10}, {100, 100, 1}, 9);
  BoxCollider& role = Box("role", {0, 0, 5}, {1, 2, 1}, 8);
  RaycastHit hit;
  // Both boxes lie on the ray. The near faces are at 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5, so "role"
  // must win although "plane" was created first.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 5000, LayerMask::GetMask({"Role", "Plane"})));
  EXPECT_EQ(hit.collider, &role);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_EQ(hit.point, Vector3(0, 0, 4.5f));
  EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
  EXPECT_EQ(hit.transform(), &role.transform());

  // With only "Plane" in the mask the ray has to pass through the nearer box, and the reused hit
  // must be overwritten.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 5000, LayerMask::GetMask({"Plane"})));
  EXPECT_EQ(hit.collider->name(), "plane");
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 2u);
}

TEST_F(PhysicsTest, MissesDistanceLimitsInsideStartsAndDisabledBoxes) {
  BoxCollider& box = Box("b", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray({2, 0, 0}, {0, 0, 1}), hit));       // passes beside
  // The near face is at 4.5, half a unit past the limit of 4.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4.0f));  // too short
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}), hit));       // starts inside
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));      // looks away
  box.gameObject().SetLayer(LayerMask::kIgnoreRaycastLayer);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  // Back on layer 0, so that only the disabled collider can explain the next miss.
  box.gameObject().SetLayer(0);
  box.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
}

TEST_F(PhysicsTest, RotatedAndScaledBoxesAreHitOnTheirFaces) {
  BoxCollider& box = Box("b", {0, 0, 10}, {1, 1, 1});
  box.transform().SetLocalScale({4, 4, 4});  // 4 units wide
  box.transform().SetEulerAngles({0, 45, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  // The corner faces the ray: half the diagonal, 2 * sqrt(2), in front of the centre.
  EXPECT_NEAR(hit.distance, 10.0f - 2.0f * std::sqrt(2.0f), 1e-3f);
  // Half the diagonal is about 2.83, so x = 2.5 hits and x = 3.0 misses. Unturned, the box would
  // reach only to x = 2.
  EXPECT_TRUE(Physics::Raycast(Ray({2.5f, 0, 0}, {0, 0, 1}), hit));
  EXPECT_FALSE(Physics::Raycast(Ray({3.0f, 0, 0}, {0, 0, 1}), hit));
}

TEST_F(PhysicsTest, LayerNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Role"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  // A name without a layer adds no bit: 256 | 512 = 768.
  EXPECT_EQ(LayerMask::GetMask({"Role", "Plane", "Nope"}), (1 << 8) | (1 << 9));
  EXPECT_EQ(LayerMask::LayerToName(9), "Plane");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  LayerMask::SetLayerName(32, "x");
  EXPECT_TRUE(log.Contains("outside 0..31"));
}

}  // namespace
