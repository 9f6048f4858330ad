// Weak handles: empty once the target is destroyed, whichever way it goes.
#include <gtest/gtest.h>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::Object;

// Checks when a Handle stops reaching its target: at the end of the frame after Destroy, at once
// after DestroyImmediate, on an engine reset, and while a whole tree is being freed. The tests
// take handles from live references, end the target, and then look only at the handles, because
// the references dangle by then. Step() runs the frame that carries out a deferred destroy. The
// two empty component types give casts and lookups distinct types to tell apart.
struct Marker : Component {};
struct Other : Component {};

class Handles : public testing_support::EngineFixture {};

TEST_F(Handles, DeferredDestroyEmptiesAtTheEndOfTheFrame) {
  auto& go = GameObject::Create("A");
  auto& child = GameObject::Create("Child", &go.transform());
  Handle<GameObject> object(go);
  Handle<Marker> component(go.AddComponent<Marker>());
  Handle<GameObject> childHandle(child);
  // Neither the child nor its transform is passed to Destroy; their handles empty because
  // destroying the parent takes its subtree along.
  Handle<engine::Transform> transform(child.transform());
  Object::Destroy(&go);
  EXPECT_TRUE(object) << "still there until the frame ends";
  EXPECT_EQ(object.get(), &go);
  Step();
  EXPECT_FALSE(object);
  EXPECT_EQ(object.get(), nullptr);
  EXPECT_TRUE(object == nullptr);
  EXPECT_FALSE(component);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(transform);
}

TEST_F(Handles, ImmediateDestroyEmptiesAtOnce) {
  auto& go = GameObject::Create("A");
  Handle<GameObject> object(go);
  Handle<Component> component(go.AddComponent<Marker>());
  Object::DestroyImmediate(&go);
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
}

TEST_F(Handles, DestroyingOneComponentLeavesTheOthers) {
  auto& go = GameObject::Create("A");
  auto& marker = go.AddComponent<Marker>();
  Handle<Marker> gone(marker);
  Handle<Other> kept(go.AddComponent<Other>());
  // Only the component goes, so go can still be queried below, while marker must not be used after
  // this call.
  Object::DestroyImmediate(&marker);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(kept);
  EXPECT_EQ(go.GetComponent<Marker>(), nullptr);
}

TEST_F(Handles, ConvertAndCastBetweenTypes) {
  auto& go = GameObject::Create("A");
  Handle<Marker> marker(go.AddComponent<Marker>());
  Handle<Component> base = marker;
  Handle<Object> object = marker;
  EXPECT_TRUE(base == marker);
  EXPECT_EQ(base.As<Marker>().get(), marker.get());
  // The target is a Marker, so a cast to an unrelated component type gives an empty handle.
  EXPECT_FALSE(base.As<Other>());
  EXPECT_TRUE(object.As<Component>());
  Handle<Marker> fromNull(nullptr);
  Handle<Marker> fromNullPointer(static_cast<Marker*>(nullptr));
  EXPECT_FALSE(fromNull);
  EXPECT_FALSE(fromNullPointer);
  EXPECT_TRUE(fromNull == fromNullPointer);
}

TEST_F(Handles, ResetOfTheEngineEmptiesEveryHandle) {
  Handle<GameObject> object(GameObject::Create("A"));
  engine::Runtime::Reset();
  EXPECT_FALSE(object);
}

TEST_F(Handles, ReadEmptyInsideDestructorsOfTheirOwnTree) {
  // A component that checks, while being freed, a handle to its sibling object.
  struct Watcher : Component {
    Handle<GameObject> sibling;
    bool* sawEmpty = nullptr;
    // Reports through a pointer to the test's local variable, because the component no longer
    // exists when the result is read.
    ~Watcher() override { *sawEmpty = !sibling; }
  };
  auto& root = GameObject::Create("Root");
  auto& a = GameObject::Create("A", &root.transform());
  auto& b = GameObject::Create("B", &root.transform());
  // Starts as false, so the test also fails if the destructor never runs.
  bool sawEmpty = false;
  auto& w = a.AddComponent<Watcher>();
  w.sibling = Handle<GameObject>(b);
  w.sawEmpty = &sawEmpty;
  Object::DestroyImmediate(&root);
  EXPECT_TRUE(sawEmpty);
}

TEST_F(Handles, InstanceIdsAreUnique) {
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
  // An object and its own transform need different ids too, so components and objects may not be
  // numbered separately.
  EXPECT_NE(a.GetInstanceID(), a.transform().GetInstanceID());
}

}  // namespace
