// Transform placement, re-parenting, sibling order and path search.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Reparent;
using engine::Transform;
using engine::Vector3;

// Checks how local and world placement, activity, sibling order and name lookup follow the parent
// chain. Most placement tests hang a child under the moved, turned and doubled parent from
// MakeParent, so a mistake in the order of scale, rotation and translation shows up in the
// numbers. Vectors are compared through this helper, one axis at a time within 0.0001, since
// rotations leave small rounding errors. Two tables supply the cases for re-parenting and for path
// search.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class Transforms : public testing_support::EngineFixture {
 protected:
  // A parent at (10, 0, 0), turned 90 degrees about z, scaled by 2.
  Transform& MakeParent(const char* name = "Parent") {
    auto& p = GameObject::Create(name).transform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 0, 90});
    p.SetLocalScale({2, 2, 2});
    return p;
  }
};

TEST_F(Transforms, WorldPlacementFollowsTheParentChain) {
  Transform& parent = MakeParent();
  Transform& child = GameObject::Create("Child", &parent).transform();
  child.SetLocalPosition({1, 0, 0});
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), then moved by (10, 0, 0).
  ExpectNear(child.position(), {10, 2, 0}, "position");
  ExpectNear(child.lossyScale(), {2, 2, 2}, "scale");
  ExpectNear(child.eulerAngles(), {0, 0, 90}, "rotation");
  child.SetPosition({10, 4, 0});
  // The way back runs in reverse: (10, 4, 0) less the parent's position is (0, 4, 0), turned back
  // (4, 0, 0), halved (2, 0, 0).
  ExpectNear(child.localPosition(), {2, 0, 0}, "local from world");
  const Vector3 p{3, -1, 0.5f};
  ExpectNear(child.InverseTransformPoint(child.TransformPoint(p)), p, "round trip");
}

// Expected placement after the child moves under the parent. The child starts the same in each
// row, at (10, 2, 0), turned 90 degrees with scale 1, so only the keep mode makes the results
// differ.
struct ReparentCase {
  const char* name;
  Reparent keep;
  Vector3 localPosition;  // of the child after the move
  Vector3 worldPosition;
  Vector3 localScale;
};

class Reparenting : public Transforms, public testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparenting, KeepsWorldOrLocalPlacement) {
  const auto& c = GetParam();
  Transform& parent = MakeParent();
  Transform& child = GameObject::Create("Child").transform();
  child.SetLocalPosition({10, 2, 0});
  child.SetLocalEulerAngles({0, 0, 90});
  child.SetParent(&parent, c.keep);
  EXPECT_EQ(child.parent(), &parent);
  ExpectNear(child.localPosition(), c.localPosition, "local position");
  ExpectNear(child.position(), c.worldPosition, "world position");
  ExpectNear(child.localScale(), c.localScale, "local scale");

  // And back out to the roots.
  child.SetParent(nullptr, c.keep);
  EXPECT_EQ(child.parent(), nullptr);
  if (c.keep == Reparent::KeepWorld) {
    ExpectNear(child.position(), c.worldPosition, "world kept at root");
  } else {
    // A root's local and world positions are the same, so the kept local value is now also its
    // world position.
    ExpectNear(child.position(), c.localPosition, "local kept at root");
  }
}

// KeepWorld leaves the child at (10, 2, 0) by giving it local (1, 0, 0) and scale 0.5 to cancel
// the parent's 2. KeepLocal leaves the local values alone: (10, 2, 0) doubles to (20, 4, 0), turns
// to (-4, 20, 0) and lands at (6, 20, 0).
INSTANTIATE_TEST_SUITE_P(
    Table, Reparenting,
    testing::Values(ReparentCase{"KeepWorld", Reparent::KeepWorld, {1, 0, 0}, {10, 2, 0},
                                 {0.5f, 0.5f, 0.5f}},
                    ReparentCase{"KeepLocal", Reparent::KeepLocal, {10, 2, 0}, {6, 20, 0},
                                 {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, KeepWorldAlsoKeepsRotation) {
  Transform& parent = MakeParent();
  Transform& child = GameObject::Create("Child").transform();
  child.SetLocalEulerAngles({0, 0, 30});
  // Leaving out the second argument keeps the world placement.
  child.SetParent(&parent);
  ExpectNear(child.eulerAngles(), {0, 0, 30}, "world rotation");
  // 30 degrees in the world less the parent's 90 is -60, which reads as 300.
  ExpectNear(child.localEulerAngles(), {0, 0, 300}, "local rotation");
}

TEST_F(Transforms, RefusesCycles) {
  Transform& a = GameObject::Create("A").transform();
  Transform& b = GameObject::Create("B", &a).transform();
  Transform& c = GameObject::Create("C", &b).transform();
  // C lies below A through B, so this would close a loop; the next line tries the shortest loop,
  // an object under itself. Both are refused with the hierarchy unchanged.
  a.SetParent(&c);
  a.SetParent(&a);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
  EXPECT_TRUE(log.Contains("descendant"));
}

TEST_F(Transforms, ReparentingUnderInactiveParentDeactivates) {
  auto& off = GameObject::Create("Off");
  off.SetActive(false);
  auto& go = GameObject::Create("Go");
  go.transform().SetParent(&off.transform());
  // The object's own flag is untouched by the move. Only the combined state, which also depends on
  // its ancestors, changes.
  EXPECT_TRUE(go.activeSelf());
  EXPECT_FALSE(go.activeInHierarchy());
  go.transform().SetParent(nullptr);
  EXPECT_TRUE(go.activeInHierarchy());
}

// One lookup from the root of the tree built in the test body.
struct FindCase {
  const char* path;
  const char* found;  // name of the object found, or nullptr
};

class FindByPath : public Transforms, public testing::WithParamInterface<FindCase> {};

TEST_P(FindByPath, WalksChildNames) {
  // Root/{A/{B/{C}}, Hidden(inactive)/{D}, A2}
  Transform& root = GameObject::Create("Root").transform();
  Transform& a = GameObject::Create("A", &root).transform();
  Transform& b = GameObject::Create("B", &a).transform();
  GameObject::Create("C", &b);
  auto& hidden = GameObject::Create("Hidden", &root);
  hidden.SetActive(false);
  GameObject::Create("D", &hidden.transform());
  GameObject::Create("A", &root);  // a second "A": the first in sibling order wins
  const auto& c = GetParam();
  Transform* t = root.Find(c.path);
  if (c.found == nullptr) {
    EXPECT_EQ(t, nullptr) << c.path;
  } else {
    ASSERT_NE(t, nullptr) << c.path;
    EXPECT_EQ(t->gameObject().name(), c.found);
    // Both candidates bear the same name, so only the address shows that the first one was found.
    if (std::string(c.path) == "A") EXPECT_EQ(t, &a);
  }
}

// Each name is matched only among the direct children of the object reached so far, so "B" and
// "A/C" find nothing although both objects exist deeper down. Inactive objects are found as well,
// and the empty part in "A//B" is skipped.
INSTANTIATE_TEST_SUITE_P(Table, FindByPath,
                         testing::Values(FindCase{"A", "A"}, FindCase{"A/B", "B"},
                                         FindCase{"A/B/C", "C"}, FindCase{"Hidden/D", "D"},
                                         FindCase{"B", nullptr}, FindCase{"A/C", nullptr},
                                         FindCase{"A/B/C/E", nullptr}, FindCase{"", "Root"},
                                         FindCase{"A//B", "B"}));

TEST_F(Transforms, SiblingOrder) {
  Transform& p = GameObject::Create("P").transform();
  Transform& a = GameObject::Create("a", &p).transform();
  Transform& b = GameObject::Create("b", &p).transform();
  Transform& c = GameObject::Create("c", &p).transform();
  auto order = [&] {
    std::string s;
    for (int i = 0; i < p.childCount(); ++i) s += p.GetChild(i)->gameObject().name();
    return s;
  };
  EXPECT_EQ(order(), "abc");
  c.SetAsFirstSibling();
  EXPECT_EQ(order(), "cab");
  c.SetAsLastSibling();
  EXPECT_EQ(order(), "abc");
  // The index is the final place: taking a out of "abc" leaves "bc", and putting it in at 1 gives
  // "bac".
  a.SetSiblingIndex(1);
  EXPECT_EQ(order(), "bac");
  // An index past the end is held to the last place.
  a.SetSiblingIndex(99);
  EXPECT_EQ(order(), "bca");
  EXPECT_EQ(a.GetSiblingIndex(), 2);
  EXPECT_EQ(b.GetSiblingIndex(), 0);
  // Three children have indices 0 to 2, so 3 gives null and a log message.
  EXPECT_EQ(p.GetChild(3), nullptr);
  EXPECT_TRUE(log.Contains("out of bounds"));
}

TEST_F(Transforms, RootsHaveASiblingOrderInTheirScene) {
  auto& a = GameObject::Create("a");
  auto& b = GameObject::Create("b");
  b.transform().SetAsFirstSibling();
  // With no parent, the index counts among the scene's root objects, so moving b to the front
  // pushes a to 1.
  EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
}

}  // namespace
