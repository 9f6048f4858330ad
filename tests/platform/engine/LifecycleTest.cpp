// Lifecycle hooks: order, deferred waking, enabling, destroying, application events, failures.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "platform/engine/HookRecorder.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine_test::HookRecorder;
using engine_test::Journal;

// Pins down which hooks the engine calls, and in what order. Recorders write into the fixture's
// journal, which tests compare with a full expected list, often after clearing the entries made by
// their set-up. Awake and OnEnable run inside the call that adds or activates a component, while
// Start, Update and LateUpdate run in Step(), each as a pass over all components before the next
// one begins. Destroy takes effect after those passes, DestroyImmediate inside the call. The later
// tests use hooks that throw, quit, or destroy and reactivate objects while the engine is working
// on them.
class Lifecycle : public testing_support::EngineFixture {
 protected:
  Journal journal;
};

TEST_F(Lifecycle, FullOrderFromCreationToDestroy) {
  auto& go = GameObject::Create("A");
  go.AddComponent<HookRecorder>(journal, "a");
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
  Step();
  Step();
  Object::Destroy(&go);
  // Awake, OnEnable and Start once, plus Update and LateUpdate for two frames: 3 + 4 = 7.
  EXPECT_EQ(journal.size(), 7u) << "Destroy waits for the end of the frame";
  // The doomed object still gets its full third frame, and only then OnDisable and OnDestroy.
  Step();
  EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                              "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate",
                              "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWakesOnFirstActivation) {
  auto& parent = GameObject::Create("P");
  // The child itself stays active; an inactive parent is enough to hold back its Awake.
  parent.SetActive(false);
  auto& child = GameObject::Create("C", &parent.transform());
  child.AddComponent<HookRecorder>(journal, "c");
  Step(3);
  EXPECT_TRUE(journal.empty());
  parent.SetActive(true);
  // Checked before any step: activation wakes the component within the call, but Start waits for a
  // frame.
  EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable"}));
  Step();
  EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
}

TEST_F(Lifecycle, NeverAwakeComponentGetsNoDestroyHooks) {
  auto& go = GameObject::Create("A");
  go.SetActive(false);
  go.AddComponent<HookRecorder>(journal, "a");
  // Awake never ran, so there is nothing for OnDisable or OnDestroy to undo, and neither is
  // called.
  Object::DestroyImmediate(&go);
  EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, DisabledComponentWakesButWaitsForEnableToStart) {
  auto& go = GameObject::Create("A");
  auto& r = go.AddComponent<HookRecorder>(journal, "a");
  r.SetEnabled(false);
  // Drops Awake, OnEnable and the OnDisable from switching it off, so that only later hooks count.
  journal.clear();
  Step(2);
  EXPECT_TRUE(journal.empty());
  r.SetEnabled(true);
  Step();
  // OnEnable comes from SetEnabled itself. Start, still owed from before, follows in the next
  // frame, and Awake is not repeated.
  EXPECT_EQ(journal, (Journal{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, DeactivationDisablesWholeSubtreeAndReactivationEnablesWithoutNewAwake) {
  auto& root = GameObject::Create("R");
  auto& child = GameObject::Create("C", &root.transform());
  root.AddComponent<HookRecorder>(journal, "r");
  child.AddComponent<HookRecorder>(journal, "c");
  Step();
  journal.clear();
  root.SetActive(false);
  // This asks about the object and its ancestors together, activeSelf only about its own flag. The
  // child keeps that flag, which is why it comes back when the root does.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(journal, (Journal{"r:OnDisable", "c:OnDisable"}));
  Step();
  EXPECT_EQ(journal.size(), 2u) << "inactive objects are not updated";
  journal.clear();
  root.SetActive(true);
  Step();
  // No second Awake or Start, and both Updates run before either LateUpdate.
  EXPECT_EQ(journal, (Journal{"r:OnEnable", "c:OnEnable", "r:Update", "c:Update", "r:LateUpdate",
                              "c:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveChildStaysAsleepWhenParentActivates) {
  auto& root = GameObject::Create("R");
  root.SetActive(false);
  auto& child = GameObject::Create("C", &root.transform());
  // The child's own flag is off as well, so activating the root is not enough to wake it.
  child.SetActive(false);
  child.AddComponent<HookRecorder>(journal, "c");
  root.SetActive(true);
  EXPECT_TRUE(journal.empty());
  child.SetActive(true);
  EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Component {
    Journal* journal = nullptr;
    bool done = false;
    void Update() override {
      // Limits the spawner to one new component; without the flag every frame would add another.
      if (done) return;
      done = true;
      gameObject().AddComponent<HookRecorder>(*journal, "late");
    }
  };
  auto& go = GameObject::Create("A");
  // Setting the pointer after AddComponent is early enough, because Update does not run before the
  // first step.
  go.AddComponent<Spawner>().journal = &journal;
  Step();  // the spawner starts and spawns in its first update
  // The new component wakes within AddComponent but takes no further part in this frame, not even
  // in the LateUpdate pass that is still to come.
  EXPECT_EQ(journal, (Journal{"late:Awake", "late:OnEnable"}));
  Step();
  EXPECT_EQ(journal, (Journal{"late:Awake", "late:OnEnable", "late:Start", "late:Update",
                              "late:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyImmediateRunsHooksAtOnceChildrenIncluded) {
  auto& root = GameObject::Create("R");
  auto& child = GameObject::Create("C", &root.transform());
  root.AddComponent<HookRecorder>(journal, "r");
  child.AddComponent<HookRecorder>(journal, "c");
  journal.clear();
  Object::DestroyImmediate(&root);
  // The whole tree is disabled before anything in it gets OnDestroy, with the parent ahead of the
  // child both times.
  EXPECT_EQ(journal, (Journal{"r:OnDisable", "c:OnDisable", "r:OnDestroy", "c:OnDestroy"}));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  auto& go = GameObject::Create("A");
  auto& a = go.AddComponent<HookRecorder>(journal, "a");
  go.AddComponent<HookRecorder>(journal, "b");
  Step();
  journal.clear();
  Object::Destroy(&a);
  // The component marked for destruction is still updated in this frame, in its usual place ahead
  // of b.
  Step();
  EXPECT_EQ(journal, (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate",
                              "a:OnDisable", "a:OnDestroy"}));
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"b:Update", "b:LateUpdate"}));
  EXPECT_EQ(go.GetComponents<HookRecorder>().size(), 1u);
}

TEST_F(Lifecycle, TransformCannotBeDestroyedAlone) {
  auto& go = GameObject::Create("A");
  // The request is refused with a log entry, and the object keeps its transform.
  Object::DestroyImmediate(&go.transform());
  EXPECT_TRUE(go.alive());
  EXPECT_EQ(&go.transform().gameObject(), &go);
  EXPECT_TRUE(log.Contains("Can't destroy the Transform"));
}

// A component whose chosen hook throws.
class Thrower : public engine::Component {
 public:
  Thrower(Journal& j, std::string hook) : journal_(j), hook_(std::move(hook)) {}

 protected:
  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void Start() override { Maybe("Start"); }
  void Update() override { Maybe("Update"); }
  void LateUpdate() override { Maybe("LateUpdate"); }
  void OnDisable() override { Maybe("OnDisable"); }
  void OnDestroy() override { Maybe("OnDestroy"); }

 private:
  // Throws before writing, so the chosen hook leaves no entry, while each other hook is noted as
  // "t:" and its name.
  void Maybe(const char* hook) {
    if (hook_ == hook) throw std::runtime_error(std::string("boom in ") + hook);
    journal_.push_back(std::string("t:") + hook);
  }
  Journal& journal_;
  std::string hook_;
};

// The parameter is the name of the hook that throws, so each hook gets its own run of the test.
class HookFailure : public Lifecycle, public testing::WithParamInterface<const char*> {};

TEST_P(HookFailure, IsLoggedAndTheOthersGoOn) {
  const std::string hook = GetParam();
  auto& go = GameObject::Create("A");
  // Added ahead of the recorder, so its hooks run first; an exception that broke off the pass
  // would cost the recorder its call.
  go.AddComponent<Thrower>(journal, hook);
  go.AddComponent<HookRecorder>(journal, "next");
  // Two frames here and one more after Destroy make three rounds of Update and LateUpdate.
  Step(2);
  Object::Destroy(&go);
  Step();
  const bool perFrame = hook == "Update" || hook == "LateUpdate";
  // The component is not switched off after a failure: a throwing Update fails in each of the
  // three frames and is logged three times. The other hooks run once and are logged once.
  EXPECT_EQ(log.Count(engine::LogType::Exception), perFrame ? 3u : 1u);
  EXPECT_TRUE(log.Contains("boom in " + hook));

  const Journal every{"Awake",      "OnEnable", "Start",      "Update",    "LateUpdate",
                      "Update",     "LateUpdate", "Update",   "LateUpdate", "OnDisable",
                      "OnDestroy"};
  Journal expectNext;
  Journal expectThrower;
  for (const auto& h : every) {
    expectNext.push_back("next:" + h);
    // The thrower should miss only the failing entry, so even a failed Awake or Start does not
    // stop its later hooks.
    if (h != hook) expectThrower.push_back("t:" + h);
  }
  Journal next;
  Journal thrower;
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix. Each list keeps its own order; how the two interleave is not compared.
  for (const auto& e : journal) (e.rfind("next:", 0) == 0 ? next : thrower).push_back(e);
  EXPECT_EQ(next, expectNext);
  EXPECT_EQ(thrower, expectThrower);
}

INSTANTIATE_TEST_SUITE_P(EachHook, HookFailure,
                         testing::Values("Awake", "OnEnable", "Start", "Update", "LateUpdate",
                                         "OnDisable", "OnDestroy"));

TEST_F(Lifecycle, ApplicationEventsReachAwakeComponentsOnActiveObjects) {
  auto& on = GameObject::Create("On");
  on.AddComponent<HookRecorder>(journal, "on");
  auto& disabled = GameObject::Create("Disabled").AddComponent<HookRecorder>(journal, "disabled");
  // The component is disabled but has had its Awake, so it still receives application events. The
  // one on the inactive object below never woke and receives none.
  disabled.SetEnabled(false);
  auto& off = GameObject::Create("Off");
  off.SetActive(false);
  off.AddComponent<HookRecorder>(journal, "off");
  journal.clear();

  engine::Runtime::Pause();
  engine::Runtime::Pause();  // no change, no second delivery
  engine::Runtime::Resume();
  engine::Runtime::LoseFocus();
  engine::Runtime::GainFocus();
  engine::Runtime::Quit();
  // Like the second Pause, a repeated Quit delivers nothing: the list ends with one Quit for each
  // component.
  engine::Runtime::Quit();
  EXPECT_EQ(journal, (Journal{"on:Pause", "disabled:Pause", "on:Resume", "disabled:Resume",
                              "on:Blur", "disabled:Blur", "on:Focus", "disabled:Focus", "on:Quit",
                              "disabled:Quit"}));
  EXPECT_TRUE(engine::Runtime::isQuitting());
}

TEST_F(Lifecycle, QuitAskedDuringFrameIsDeliveredAtItsEnd) {
  struct Quitter : engine::Component {
    Journal* journal = nullptr;
    void Update() override {
      // During a frame this only notes the request. The remaining updates and the whole LateUpdate
      // pass still run, and OnApplicationQuit comes after them.
      engine::Runtime::Quit();
      journal->push_back("asked");
    }
    void LateUpdate() override { journal->push_back("late"); }
  };
  auto& go = GameObject::Create("A");
  go.AddComponent<Quitter>().journal = &journal;
  go.AddComponent<HookRecorder>(journal, "r");
  Step();
  journal.erase(journal.begin(), journal.begin() + 3);  // r's Awake, OnEnable, Start
  EXPECT_EQ(journal, (Journal{"asked", "r:Update", "late", "r:LateUpdate", "r:Quit"}));
}

TEST_F(Lifecycle, ShutdownQuitsThenDestroysEverything) {
  auto& kept = GameObject::Create("Kept");
  kept.AddComponent<HookRecorder>(journal, "kept");
  // Takes the object out of the set that goes with the scene, which decides the destroy order
  // checked below.
  Object::DontDestroyOnLoad(&kept);
  GameObject::Create("Plain").AddComponent<HookRecorder>(journal, "plain");
  journal.clear();
  engine::Runtime::Shutdown();
  // Quit follows the order of creation, but the scene's own objects are destroyed before the
  // persistent ones, so plain goes ahead of kept although it was made later.
  EXPECT_EQ(journal, (Journal{"kept:Quit", "plain:Quit", "plain:OnDisable", "plain:OnDestroy",
                              "kept:OnDisable", "kept:OnDestroy"}));
}

TEST_F(Lifecycle, ResetDropsObjectsWithoutHooks) {
  auto& go = GameObject::Create("A");
  go.AddComponent<HookRecorder>(journal, "a");
  engine::Handle<GameObject> handle(go);
  journal.clear();
  // Unlike Shutdown, this calls neither the quit nor the destroy hooks, yet the objects are gone
  // and the handle is empty.
  engine::Runtime::Reset();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(handle);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0);
}

// Hooks that tear down other objects, or their own, while a pass walks over them.
TEST_F(Lifecycle, HooksMayDestroyAnythingDuringAPass) {
  struct Wrecker : engine::Component {
    engine::Handle<GameObject> victim;
    void Update() override {
      // B comes after A in the Update pass, so it is destroyed before its turn, and the pass has
      // to skip it.
      Object::DestroyImmediate(victim.get());
      // Destroys the object whose Update is running, so this must stay the last statement: no
      // member may be used after it.
      Object::DestroyImmediate(&gameObject());
    }
  };
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  a.AddComponent<Wrecker>().victim = b;
  b.AddComponent<HookRecorder>(journal, "b");
  auto& c = GameObject::Create("C");
  c.AddComponent<HookRecorder>(journal, "c");
  Step();
  // b has its Start, because that pass ended before the first Update, but no Update. c still gets
  // its turn although two objects ahead of it vanished during the pass.
  EXPECT_EQ(journal, (Journal{"b:Awake", "b:OnEnable", "c:Awake", "c:OnEnable", "b:Start",
                              "c:Start", "b:OnDisable", "b:OnDestroy", "c:Update",
                              "c:LateUpdate"}));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 1);
  // Runs another frame over what is left, to show that the removals did not upset later passes.
  Step();
}

TEST_F(Lifecycle, OnDestroyMayDestroyItsParentAndReactivationInHooksHolds) {
  struct ParentKiller : engine::Component {
    // Runs while the child is already being destroyed, so the parent's destruction meets a child
    // that is halfway gone.
    void OnDestroy() override { Object::DestroyImmediate(&transform().parent()->gameObject()); }
  };
  struct Stubborn : engine::Component {
    void OnDisable() override { gameObject().SetActive(true); }
  };
  auto& root = GameObject::Create("Root");
  auto& child = GameObject::Create("Child", &root.transform());
  child.AddComponent<ParentKiller>();
  root.AddComponent<HookRecorder>(journal, "root");
  Object::DestroyImmediate(&child);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0);
  // The parent gets OnDestroy exactly once, even though its destruction began inside that of its
  // child.
  EXPECT_EQ(HookRecorder::Only(journal, "OnDestroy"), (Journal{"root:OnDestroy"}));

  auto& go = GameObject::Create("Go");
  // Must be added before the recorder: its OnDisable then runs first and reactivates the object
  // before the recorder's turn comes.
  go.AddComponent<Stubborn>();
  go.AddComponent<HookRecorder>(journal, "go");
  journal.clear();
  go.SetActive(false);
  EXPECT_TRUE(go.activeInHierarchy());
  EXPECT_TRUE(journal.empty()) << "reactivated before its turn to be disabled: no hooks at all";
  Step();
  // No frame had run before the object was switched off and on, so Start is still due and comes
  // now, without a new OnEnable.
  EXPECT_EQ(journal, (Journal{"go:Start", "go:Update", "go:LateUpdate"}));
}

TEST_F(Lifecycle, ObjectsMadeWithADerivedTransform) {
  struct Layout : engine::Transform {
    float width = 100.0f;
  };
  // The object's transform is itself made as a Layout, so looking up that type below finds the
  // transform and not an extra component.
  auto& go = GameObject::Create<Layout>("Panel");
  auto& child = GameObject::Create("Label", &go.transform());
  ASSERT_NE(go.GetComponent<Layout>(), nullptr);
  EXPECT_EQ(go.GetComponent<Layout>(), &go.transform());
  EXPECT_FLOAT_EQ(go.GetComponent<Layout>()->width, 100.0f);
  EXPECT_EQ(child.transform().parent(), &go.transform());
  // The special transform type is not passed on to children; this one was created with the plain
  // kind.
  EXPECT_EQ(child.GetComponent<Layout>(), nullptr);
}

}  // namespace
