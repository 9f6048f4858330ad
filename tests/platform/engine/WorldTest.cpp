// The frame passes' lists: components enabled, disabled, destroyed or added while a pass runs
// keep the order and timing they had when every pass walked every component.
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/objects/SimulatedComponent.h"
#include "platform/engine/HookRecorder.h"
#include "support/EngineFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine_test::HookRecorder;
using engine_test::Journal;

// Runs its action in its Update of the given frame (1 = its first Update).
struct Actor : Component {
  int frame = 1;
  std::function<void()> action;
  // Counts the Updates so far. Setting frame to seen + 1 therefore aims the action at the next
  // Update.
  int seen = 0;
  void Update() override {
    // The count goes up first, so the action runs in one Update only, and an empty action is
    // skipped.
    if (++seen == frame && action) action();
  }
};

// Overrides a single frame hook, to test that a kind without Update still gets its LateUpdate.
struct LateOnly : Component {
  Journal* journal = nullptr;
  std::string id;
  void LateUpdate() override { journal->push_back(id + ":LateUpdate"); }
};

struct Stepper : engine::SimulatedComponent {
  Journal* journal = nullptr;
  std::string id;
  std::function<void()> action;
  void Simulate() override {
    journal->push_back(id + ":Simulate");
    // The action is emptied before it is called, so it runs once however many steps follow.
    if (action) std::exchange(action, nullptr)();
  }
};

struct GuiOnly : Component {
  Journal* journal = nullptr;
  void OnGUI(engine::ImmediateGui&) override { journal->push_back("gui:OnGUI"); }
};

class World : public testing_support::EngineFixture {
 protected:
  Journal journal;

  HookRecorder& Recorder(const std::string& id) {
    return GameObject::Create(id).AddComponent<HookRecorder>(journal, id);
  }
  // Leaves out the other hooks, so a test can compare the order of Updates alone.
  Journal Updates() const { return HookRecorder::Only(journal, "Update"); }
};

TEST_F(World, ComponentEnabledAheadOfThePassRunsInThatPass) {
  auto& actor = GameObject::Create("actor").AddComponent<Actor>();
  HookRecorder& later = Recorder("later");
  Step();
  later.SetEnabled(false);
  Step();  // leaves the lists at the end of this frame
  journal.clear();
  // The actor has seen two Updates by now, so this aims at its third, in the next Step.
  actor.frame = actor.seen + 1;
  actor.action = [&] { later.SetEnabled(true); };
  Step();
  // The actor was created first and is updated first, so the pass has not yet reached the recorder
  // when it is enabled.
  EXPECT_EQ(Updates(), (Journal{"later:Update"}));
}

TEST_F(World, ComponentEnabledBehindThePassWaitsForTheNextFrame) {
  HookRecorder& earlier = Recorder("earlier");
  auto& actor = GameObject::Create("actor").AddComponent<Actor>();
  HookRecorder& last = Recorder("last");
  Step();
  earlier.SetEnabled(false);
  // A whole frame while disabled takes the recorder out of the pass lists, so enabling it has to
  // put it back in.
  Step();
  journal.clear();
  actor.frame = actor.seen + 1;
  actor.action = [&] { earlier.SetEnabled(true); };
  Step();
  // The pass is already beyond the recorder's place when the actor enables it; running it now
  // would break the order.
  EXPECT_EQ(Updates(), (Journal{"last:Update"}));
  journal.clear();
  Step();
  EXPECT_EQ(Updates(), (Journal{"earlier:Update", "last:Update"})) << "back in its old place";
}

TEST_F(World, ComponentDisabledAheadOfThePassIsSkipped) {
  auto& actor = GameObject::Create("actor").AddComponent<Actor>();
  HookRecorder& later = Recorder("later");
  // The first Step runs everything normally, so the recorder is already listed when the action
  // disables it in the second.
  actor.frame = 2;
  actor.action = [&] { later.SetEnabled(false); };
  Step();
  journal.clear();
  Step();
  EXPECT_TRUE(Updates().empty());
  // Disabling during Update also keeps it out of the later pass of the same frame.
  EXPECT_TRUE(HookRecorder::Only(journal, "LateUpdate").empty());
}

TEST_F(World, DisabledAndEnabledAgainInOneFrameRunsOnce) {
  auto& actor = GameObject::Create("actor").AddComponent<Actor>();
  HookRecorder& later = Recorder("later");
  actor.frame = 2;
  actor.action = [&] {
    later.SetEnabled(false);
    later.SetEnabled(true);
  };
  // The switch off and on happens in the second of these frames. The frame after it would show two
  // entries if enabling had listed the recorder twice.
  Step(2);
  journal.clear();
  Step();
  EXPECT_EQ(Updates(), (Journal{"later:Update"}));
}

TEST_F(World, ReenabledComponentsKeepTheOrderTheyWereAddedIn) {
  HookRecorder& a = Recorder("a");
  HookRecorder& b = Recorder("b");
  Recorder("c");
  Step();
  b.SetEnabled(false);
  a.gameObject().SetActive(false);
  Step();
  // Enabled in the reverse of their creation order, and by two different routes, the component's
  // switch and its object's. Neither may affect the order of the next pass.
  b.SetEnabled(true);
  a.gameObject().SetActive(true);
  journal.clear();
  Step();
  EXPECT_EQ(Updates(), (Journal{"a:Update", "b:Update", "c:Update"}));
}

TEST_F(World, KindWithOneHookGetsItEveryFrame) {
  auto& go = GameObject::Create("late");
  auto& late = go.AddComponent<LateOnly>();
  late.journal = &journal;
  late.id = "late";
  auto& gui = go.AddComponent<GuiOnly>();
  gui.journal = &journal;
  Step(3);
  late.SetEnabled(false);
  Step();
  late.SetEnabled(true);
  Step();
  // Three frames give both entries, the fourth only the GUI one while the other is disabled, and
  // the fifth both again.
  EXPECT_EQ(journal, (Journal{"late:LateUpdate", "gui:OnGUI", "late:LateUpdate", "gui:OnGUI",
                              "late:LateUpdate", "gui:OnGUI", "gui:OnGUI", "late:LateUpdate",
                              "gui:OnGUI"}));
}

TEST_F(World, SimulatedComponentsStepInOrderAndOnlyWhileEnabled) {
  auto make = [&](const std::string& id) -> Stepper& {
    auto& s = GameObject::Create(id).AddComponent<Stepper>();
    s.journal = &journal;
    s.id = id;
    return s;
  };
  Stepper& a = make("a");
  Stepper& b = make("b");
  Handle<Stepper> spawned;
  a.action = [&] { spawned = &make("spawned"); };
  Step();
  EXPECT_EQ(journal, (Journal{"a:Simulate", "b:Simulate"})) << "made during the pass: next frame";
  journal.clear();
  // By the time b runs, a has had its turn, so a still appears in this frame and is missing from
  // the next.
  b.action = [&] { a.SetEnabled(false); };
  Step();
  EXPECT_EQ(journal, (Journal{"a:Simulate", "b:Simulate", "spawned:Simulate"}));
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"b:Simulate", "spawned:Simulate"}));
  journal.clear();
  // After a frame away, a returns to its old place ahead of b.
  a.SetEnabled(true);
  // Destroy waits for the end of the frame, so b still simulates once more.
  engine::Object::Destroy(&b.gameObject());
  Step();
  EXPECT_EQ(journal, (Journal{"a:Simulate", "b:Simulate", "spawned:Simulate"}))
      << "destroyed at the end of the frame";
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"a:Simulate", "spawned:Simulate"}));
}

TEST_F(World, ComponentAddedDuringLateUpdateWaitsForItsStart) {
  struct LateSpawner : Component {
    Journal* journal = nullptr;
    bool done = false;
    void LateUpdate() override {
      // The exchange returns the old value, so only the first LateUpdate creates an object.
      if (std::exchange(done, true)) return;
      GameObject::Create("spawned").AddComponent<HookRecorder>(*journal, "spawned");
    }
  };
  GameObject::Create("spawner").AddComponent<LateSpawner>().journal = &journal;
  Step();
  // Awake and OnEnable run while the component is being added. Its LateUpdate is held back
  // although that pass is still running, because Start has not run yet.
  EXPECT_EQ(journal, (Journal{"spawned:Awake", "spawned:OnEnable"}));
  Step();
  EXPECT_EQ(journal, (Journal{"spawned:Awake", "spawned:OnEnable", "spawned:Start",
                              "spawned:Update", "spawned:LateUpdate"}));
}

}  // namespace
