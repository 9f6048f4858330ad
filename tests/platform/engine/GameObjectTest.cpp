// Game object searches: by name and path across scenes, components in children.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Inactive;

// Builds a small tree of active and inactive objects carrying numbered components, then checks
// which of them each kind of search returns. The numbers turn a list of found components into a
// list that is easy to compare, order included. The same tree serves the path searches and the
// checks on moving objects between scenes and on tags, layers and names.
struct Part : Component {
  int id = 0;
};
// A derived type with nothing added, there to show that searches for Part also find subclasses.
struct Special : Part {};

class GameObjects : public testing_support::EngineFixture {
 protected:
  // Root/{A(Part 1)/{B(Special 2)}, Off(inactive, Part 3)/{C(Part 4)}}
  GameObject& root = GameObject::Create("Root");
  GameObject& a = GameObject::Create("A", &root.transform());
  GameObject& b = GameObject::Create("B", &a.transform());
  GameObject& off = GameObject::Create("Off", &root.transform());
  GameObject& c = GameObject::Create("C", &off.transform());

  GameObjects() {
    a.AddComponent<Part>().id = 1;
    b.AddComponent<Special>().id = 2;
    off.AddComponent<Part>().id = 3;
    c.AddComponent<Part>().id = 4;
    // Only Off is switched off; C stays active itself but counts as inactive through its parent.
    off.SetActive(false);
  }

  static std::vector<int> Ids(const std::vector<Part*>& parts) {
    std::vector<int> ids;
    for (auto* p : parts) ids.push_back(p->id);
    return ids;
  }
};

TEST_F(GameObjects, ComponentsInChildrenDepthFirst) {
  EXPECT_EQ(Ids(root.GetComponentsInChildren<Part>()), (std::vector<int>{1, 2}));
  EXPECT_EQ(Ids(root.GetComponentsInChildren<Part>(Inactive::Include)),
            (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(root.GetComponentInChildren<Special>()->id, 2);
  EXPECT_EQ(root.GetComponentInChildren<Part>()->id, 1);
  // The search starts at the object itself, and as Off is inactive, neither it nor C is considered
  // without Inactive::Include.
  EXPECT_EQ(off.GetComponentInChildren<Part>(), nullptr);
  EXPECT_EQ(off.GetComponentInChildren<Part>(Inactive::Include)->id, 3);
  EXPECT_EQ(b.GetComponent<Part>()->id, 2) << "found by base type";
  EXPECT_NE(root.GetComponent<engine::Transform>(), nullptr);
}

struct FindCase {
  const char* query;
  const char* found;  // nullptr when nothing is found
};

// Reuses the tree and runs the one test below for each row of the table.
class GlobalFind : public GameObjects, public testing::WithParamInterface<FindCase> {};

TEST_P(GlobalFind, SeesOnlyActiveObjects) {
  auto& kept = GameObject::Create("Kept");
  // Kept leaves the active scene, so finding Inner proves that the search covers more than that
  // scene.
  engine::Object::DontDestroyOnLoad(&kept);
  GameObject::Create("Inner", &kept.transform());
  const auto& q = GetParam();
  GameObject* found = GameObject::Find(q.query);
  if (q.found == nullptr) {
    EXPECT_EQ(found, nullptr) << q.query;
  } else {
    ASSERT_NE(found, nullptr) << q.query;
    EXPECT_EQ(found->name(), q.found);
  }
}

// A path without a leading slash may start at any level, so "A/B" matches below Root. With the
// slash it must start at a root object, so "/A/B" finds nothing. "C" fails because its parent is
// inactive.
INSTANTIATE_TEST_SUITE_P(Table, GlobalFind,
                         testing::Values(FindCase{"B", "B"}, FindCase{"Root", "Root"},
                                         FindCase{"A/B", "B"}, FindCase{"/Root/A/B", "B"},
                                         FindCase{"/A/B", nullptr}, FindCase{"C", nullptr},
                                         FindCase{"Off", nullptr}, FindCase{"Inner", "Inner"},
                                         FindCase{"/Kept/Inner", "Inner"},
                                         FindCase{"Nothing", nullptr}, FindCase{"", nullptr}));

TEST_F(GameObjects, DontDestroyOnLoadOnlyForRoots) {
  engine::Object::DontDestroyOnLoad(&a);
  EXPECT_EQ(&a.scene(), &engine::SceneManager::GetActiveScene());
  EXPECT_TRUE(log.Contains("only works for root"));
  // Root has no Part of its own, so this passes A's component; A is not a root and the scene stays
  // the same.
  engine::Object::DontDestroyOnLoad(root.GetComponentInChildren<Part>(Inactive::Include));
  EXPECT_EQ(a.scene().name(), "Untitled");
  // Root's transform stands for the root object, and A moves along with its parent.
  engine::Object::DontDestroyOnLoad(&root.transform());
  EXPECT_EQ(a.scene().name(), "DontDestroyOnLoad");
}

TEST_F(GameObjects, NamesTagsAndLayers) {
  EXPECT_EQ(a.tag(), "Untagged");
  a.SetTag("Player");
  a.SetLayer(5);
  EXPECT_TRUE(a.CompareTag("Player"));
  EXPECT_TRUE(a.GetComponent<Part>()->CompareTag("Player"));
  EXPECT_EQ(a.layer(), 5);
  EXPECT_EQ(a.GetComponent<Part>()->name(), "A");
}

}  // namespace
