// Object templates: built by their factory, woken once whole, placed under the given parent.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Prefabs;
using engine::Transform;

// Finds its child "Panel/Label" when it wakes, as dialogs do.
struct Dialog : engine::Component {
  // Stays null until Awake has found the child, so the tests read it as the sign of whether and
  // when the dialog woke.
  Transform* label = nullptr;
  // The path is looked up from this object downwards. Were Awake to run as soon as the component
  // is added, "Panel" would not exist yet and label would stay null.
  void Awake() override { label = transform().Find("Panel/Label"); }
};

GameObject& BuildDialog(Transform& parent) {
  auto& root = GameObject::Create("NoticeDlg", &parent);
  root.AddComponent<Dialog>();  // added before its children exist
  auto& panel = GameObject::Create("Panel", &root.transform());
  panel.transform().SetLocalPosition({0, 5, 0});
  GameObject::Create("Label", &panel.transform());
  return root;
}

class Templates : public testing_support::EngineFixture {
 protected:
  // Runs before each test, so the same path is registered repeatedly and must accept that.
  Templates() { Prefabs::Register("Prefabs/Dialogs/NoticeDlg", BuildDialog); }
};

TEST_F(Templates, InstanceIsWokenAfterItsTreeIsComplete) {
  GameObject* dlg = Prefabs::Instantiate("Prefabs/Dialogs/NoticeDlg");
  ASSERT_NE(dlg, nullptr);
  // Instantiate adds "(Clone)" to the name the factory gave.
  EXPECT_EQ(dlg->name(), "NoticeDlg(Clone)");
  ASSERT_NE(dlg->GetComponent<Dialog>()->label, nullptr);
  EXPECT_EQ(dlg->GetComponent<Dialog>()->label->gameObject().name(), "Label");
  EXPECT_TRUE(dlg->activeInHierarchy());
  EXPECT_EQ(dlg->transform().parent(), nullptr);
  // The factory takes its parent by reference even when the caller gives none. Whatever stood in
  // for that parent must be gone again, leaving the dialog as the only root.
  const auto roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u) << "no holder left behind";
  EXPECT_EQ(roots[0], dlg);
}

TEST_F(Templates, InstanceUnderParentKeepsItsLocalPlacement) {
  auto& canvas = GameObject::Create("Canvas");
  canvas.transform().SetLocalPosition({100, 0, 0});
  GameObject* a = Prefabs::Instantiate("Prefabs/Dialogs/NoticeDlg", &canvas.transform());
  GameObject* b = Prefabs::Instantiate("Prefabs/Dialogs/NoticeDlg", &canvas.transform());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(canvas.transform().childCount(), 2);
  // World position adds up the local ones: canvas (100, 0, 0), dialog root at zero, panel (0, 5,
  // 0).
  EXPECT_EQ(a->transform().Find("Panel")->position(), (engine::Vector3{100, 5, 0}));
}

TEST_F(Templates, InstanceUnderInactiveParentSleepsUntilShown) {
  auto& hidden = GameObject::Create("Hidden");
  // Must come before Instantiate: under an active parent the dialog would wake at once.
  hidden.SetActive(false);
  GameObject* dlg = Prefabs::Instantiate("Prefabs/Dialogs/NoticeDlg", &hidden.transform());
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetComponent<Dialog>()->label, nullptr);
  // Showing the parent wakes the waiting dialog, and its children are in place by then, so the
  // lookup succeeds.
  hidden.SetActive(true);
  EXPECT_NE(dlg->GetComponent<Dialog>()->label, nullptr);
}

TEST_F(Templates, FailuresGiveNullAndALog) {
  // Creates a child before it throws, so there is a half-built tree for Instantiate to remove.
  Prefabs::Register("Prefabs/Broken", [](Transform& parent) -> GameObject& {
    GameObject::Create("Part", &parent);
    throw std::runtime_error("factory broke");
  });
  // Ignores the given parent, so the returned object lies outside the tree that Instantiate
  // prepared.
  Prefabs::Register("Prefabs/Stray", [](Transform&) -> GameObject& {
    return GameObject::Create("Elsewhere");
  });
  EXPECT_EQ(Prefabs::Instantiate("Prefabs/Missing"), nullptr);
  // The factory's exception must not reach the caller: its text goes to the log and the result is
  // null.
  EXPECT_EQ(Prefabs::Instantiate("Prefabs/Broken"), nullptr);
  EXPECT_EQ(Prefabs::Instantiate("Prefabs/Stray"), nullptr);
  EXPECT_TRUE(log.Contains("No object template at 'Prefabs/Missing'"));
  EXPECT_TRUE(log.Contains("factory broke"));
  EXPECT_TRUE(log.Contains("under the parent"));
  EXPECT_EQ(GameObject::Find("Part"), nullptr) << "a failed build leaves nothing behind";
  EXPECT_FALSE(Prefabs::Exists("Prefabs/Missing"));
  // Exists reports registration only, so a factory that fails still counts.
  EXPECT_TRUE(Prefabs::Exists("Prefabs/Broken"));
}

}  // namespace
