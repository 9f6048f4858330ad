// Doors open for the first character through and close after the last; a bed's order follows
// the lie-down animation; fixed scenery is ordered by depth.
#include "castle/scene/DoorRotate.h"

#include <gtest/gtest.h>

#include "castle/scene/ChangeSortingIndex.h"
#include "castle/scene/DoubleDoorRotate.h"
#include "castle/scene/SortingLayerManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace {

using game::DoorRotate;

// Calls the trigger and sorting methods by hand, advances frames with Step, then checks rotations,
// swing flags and sorting orders. The door tests follow one path: a tagged collider enters, the
// count in swing rises, the leaf turns over several frames, and the flags settle once it arrives.
// Step has to run between a call and its check, because swings and bed changes take effect over
// time. The scenery test needs a single Step.
class DoorTest : public testing_support::EngineFixture {
 protected:
  // The tag decides whether a door counts the object, so a test passes another tag to get a
  // collider that is ignored. The collider is returned because the trigger methods take one.
  engine::BoxCollider& Character(const char* name, const char* tag = "Player") {
    auto& go = engine::GameObject::Create(name);
    go.SetTag(tag);
    return go.AddComponent<engine::BoxCollider>();
  }
  // The dot product of two unit quaternions is the cosine of half the angle between them, so this
  // limit accepts about half a degree. The sign counts: a negated quaternion gives -1 and does not
  // match, though it describes the same rotation.
  static bool At(const engine::Transform& t, engine::Vector3 euler) {
    return engine::Quaternion::Dot(t.localRotation(), engine::Quaternion::Euler(euler)) > 0.99999f;
  }
};

TEST_F(DoorTest, OpensOnTheFirstCharacterAndClosesAfterTheLast) {
  auto& leaf = engine::GameObject::Create("Leaf");
  auto& door = engine::GameObject::Create("Door").AddComponent<DoorRotate>();
  door.door = &leaf;
  // One frame passes before the first trigger, and the leaf must already stand at closeRotation
  // after it.
  Step();
  EXPECT_TRUE(At(leaf.transform(), door.closeRotation));
  auto& a = Character("A");
  auto& b = Character("B");
  door.OnTriggerEnter(a);
  EXPECT_TRUE(door.swing.isOpen);
  Step(40);  // a swing takes half a second
  EXPECT_TRUE(At(leaf.transform(), door.openRotation));
  EXPECT_FALSE(door.swing.isOpening);
  // B enters before A leaves, so the count goes 1, 2, 1 and never reaches zero; that is why no
  // closing starts here.
  door.OnTriggerEnter(b);
  door.OnTriggerExit(a);
  EXPECT_FALSE(door.swing.isClosing);
  Step(40);
  EXPECT_TRUE(At(leaf.transform(), door.openRotation));
  door.OnTriggerExit(b);
  EXPECT_TRUE(door.swing.isClosing);
  Step(40);
  EXPECT_TRUE(At(leaf.transform(), door.closeRotation));
  EXPECT_FALSE(door.swing.isOpen);
  EXPECT_EQ(door.swing.enterRoleNumber, 0);
}

TEST_F(DoorTest, OnlyCharactersCount) {
  auto& door = engine::GameObject::Create("Door").AddComponent<DoorRotate>();
  door.door = &engine::GameObject::Create("Leaf");
  Step();
  door.OnTriggerEnter(Character("Cat", "Untagged"));
  EXPECT_EQ(door.swing.enterRoleNumber, 0);
  EXPECT_FALSE(door.swing.isOpen);
}

TEST_F(DoorTest, EqualRotationsFinishTheSwingInTheFirstFrame) {
  auto& door = engine::GameObject::Create("Door").AddComponent<DoorRotate>();
  door.door = &engine::GameObject::Create("Leaf");
  // With no angle to cover, one frame ends the swing instead of half a second, yet the door still
  // counts as open.
  door.openRotation = door.closeRotation;
  Step();
  door.OnTriggerEnter(Character("A"));
  Step();
  EXPECT_FALSE(door.swing.isOpening);
  EXPECT_TRUE(door.swing.isOpen);
}

TEST_F(DoorTest, DoubleDoorTurnsBothLeavesTogether) {
  auto& left = engine::GameObject::Create("Left");
  auto& right = engine::GameObject::Create("Right");
  auto& door = engine::GameObject::Create("Door").AddComponent<game::DoubleDoorRotate>();
  door.leftDoor = &left;
  door.rightDoor = &right;
  door.rightDoorOpenRotation = {-90, 180, 0};
  Step();
  door.OnTriggerEnter(Character("A"));
  // Fifteen frames land in the middle of the swing; the next 25 bring the total to 40, the same
  // wait as for the single door.
  Step(15);
  EXPECT_TRUE(door.swing.isOpening);
  Step(25);
  EXPECT_FALSE(door.swing.isOpening);
  EXPECT_TRUE(At(left.transform(), door.leftDoorOpenRotation));
  EXPECT_TRUE(At(right.transform(), door.rightDoorOpenRotation));
}

TEST_F(DoorTest, BedIsOneAboveItsFrameAfterGetUp) {
  auto& frame = engine::GameObject::Create("BedFrame");
  frame.AddComponent<engine::SpriteRenderer>().SetSortingOrder(4321);
  auto& bed = engine::GameObject::Create("PurpleBed", &frame.transform());
  auto& sprite = bed.AddComponent<engine::SpriteRenderer>();
  auto& beds = engine::GameObject::Create("Sorting").AddComponent<game::SortingLayerManager>();
  beds.purpleBedSprite = &sprite;
  // The change is delayed: the order is still 0 after 50 frames and set after 70.
  beds.ChangePurpleBedSortingLayer();
  Step(50);
  EXPECT_EQ(sprite.sortingOrder(), 0);  // not before a second
  Step(20);
  EXPECT_EQ(sprite.sortingOrder(), 200 + 10000);  // no castle camera: screen y 0
  beds.RecoverPurpleBedSortingLayer();
  // The end value comes from the frame the bed was created under: 4321 + 1 = 4322.
  Step(95);
  EXPECT_EQ(sprite.sortingOrder(), 4322);
}

TEST_F(DoorTest, SceneryWalkOrdersChildrenButNotItsOwnObjectTwice) {
  auto& root = engine::GameObject::Create("Scenery");
  root.AddComponent<engine::SortingGroup>();
  auto& child = engine::GameObject::Create("Child", &root.transform());
  auto& childSprite = child.AddComponent<engine::SpriteRenderer>();
  auto& sorter = root.AddComponent<game::ChangeSortingIndex>();
  // The offset goes in once for the group on the root and once for the child's sprite, so both end
  // at 72 + 10000 = 10072.
  sorter.sortIndexOffset = 72;
  sorter.isSortingGroup = true;
  Step();
  EXPECT_EQ(root.GetComponent<engine::SortingGroup>()->sortingOrder(), 72 + 10000);
  EXPECT_EQ(childSprite.sortingOrder(), 72 + 10000);
}

}  // namespace
