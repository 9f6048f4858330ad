// One-shot delayed tasks on virtual time: deferral, owners that go away, the fallback runner.
#include "core/app/Timer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using game::Timer;

// Schedules counting tasks and steps virtual time to see when, and whether, they run. A task goes
// to its owner if that owner is active, and otherwise to a persistent runner object that is
// created on demand. The tests change the owner, the runner or the scene between scheduling and
// the due time, then compare the run counter. The owner class is empty because it only has to be a
// component on a game object.
class Owner : public engine::Component {};

class TimerTest : public testing_support::EngineFixture {
 protected:
  Owner& MakeOwner() { return GameObject::Create("Dialog").AddComponent<Owner>(); }
  int runs = 0;
  Timer::Task Count() {
    // The task writes to the fixture through its pointer, so it must not run after the test has
    // ended.
    return [this] { ++runs; };
  }
};

TEST_F(TimerTest, ZeroDelayStillWaitsForALaterFrame) {
  Owner& owner = MakeOwner();
  Timer::Schedule(&owner, 0.0f, Count());
  // With no owner the task takes the runner's path, so one test covers deferral on both paths.
  Timer::Schedule(nullptr, 0.0f, Count());
  EXPECT_EQ(runs, 0);
  Step();
  EXPECT_EQ(runs, 2);
  Step(3);
  EXPECT_EQ(runs, 2) << "each task runs once";
}

TEST_F(TimerTest, DelayIsScaledGameTime) {
  engine::Time::SetTimeScale(2.0f);
  Owner& owner = MakeOwner();
  Timer::Schedule(&owner, 1.0f, Count());
  Step(4, 0.1f);  // 0.8 s of game time
  EXPECT_EQ(runs, 0);
  Step(2, 0.1f);  // 1.2 s
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, TwoTasksWithTheSameDelayBothRunOnce) {
  Owner& owner = MakeOwner();
  Timer::Schedule(&owner, 0.5f, Count());
  Timer::Schedule(&owner, 0.5f, Count());
  Step(60);
  EXPECT_EQ(runs, 2);
}

// Reactivating the owner does not bring the task back: the wait ends with the deactivation and is
// not merely suspended.
TEST_F(TimerTest, DeactivatingTheOwnerDropsTheTaskForGood) {
  Owner& owner = MakeOwner();
  Timer::Schedule(&owner, 0.5f, Count());
  Step(10);
  owner.gameObject().SetActive(false);
  Step(10);
  owner.gameObject().SetActive(true);
  Step(60);
  EXPECT_EQ(runs, 0);
}

TEST_F(TimerTest, DestroyingTheOwnerDropsTheTask) {
  Owner& owner = MakeOwner();
  Timer::Schedule(&owner, 0.5f, Count());
  engine::Object::Destroy(&owner.gameObject());
  Step(60);
  EXPECT_EQ(runs, 0);
}

TEST_F(TimerTest, InactiveOwnerHandsTheTaskToThePersistentRunner) {
  Owner& owner = MakeOwner();
  owner.gameObject().SetActive(false);
  EXPECT_EQ(GameObject::Find("TimerRunner"), nullptr);
  Timer::Schedule(&owner, 0.2f, Count());
  GameObject* runner = GameObject::Find("TimerRunner");
  ASSERT_NE(runner, nullptr);
  Step(30);
  EXPECT_EQ(runs, 1) << "runs although its owner stays inactive";
  Timer::Schedule(nullptr, 0.2f, Count());
  EXPECT_EQ(GameObject::Find("TimerRunner"), runner) << "one runner for every fallback";
}

// The runner outlives the owner, so nothing stops the wait by itself. The owner has to be checked
// again when the task falls due.
TEST_F(TimerTest, RunnerTaskIsSkippedWhenItsOwnerIsDestroyedMeanwhile) {
  Owner& owner = MakeOwner();
  owner.gameObject().SetActive(false);
  Timer::Schedule(&owner, 0.5f, Count());
  engine::Object::Destroy(&owner.gameObject());
  Step(60);
  EXPECT_EQ(runs, 0) << "the task may refer to its owner, so it must not run";
}

TEST_F(TimerTest, RunnerTasksSurviveASceneLoad) {
  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {});
  Timer::Schedule(nullptr, 0.5f, Count());
  engine::SceneManager::LoadScene("CastleScene");
  Step(60);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, DestroyedRunnerIsMadeAgainByTheNextFallback) {
  Timer::Schedule(nullptr, 10.0f, Count());
  GameObject* first = GameObject::Find("TimerRunner");
  ASSERT_NE(first, nullptr);
  engine::Object::Destroy(first);
  // A frame lets the destruction go through before the next fallback looks for a runner.
  Step();
  Timer::Schedule(nullptr, 0.1f, Count());
  ASSERT_NE(GameObject::Find("TimerRunner"), nullptr);
  Step(30);
  EXPECT_EQ(runs, 1) << "the task on the destroyed runner went with it";
}

// Both paths are tried with an empty task. It has to be refused before a runner is made, and
// without a log entry.
TEST_F(TimerTest, NullTaskLeavesNoTraceAndMakesNoRunner) {
  Timer::Schedule(nullptr, 0.0f, nullptr);
  Owner& owner = MakeOwner();
  Timer::Schedule(&owner, 0.0f, nullptr);
  EXPECT_EQ(GameObject::Find("TimerRunner"), nullptr);
  Step(3);
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(TimerTest, FailingTaskEndsOnlyItself) {
  Owner& owner = MakeOwner();
  Timer::Schedule(&owner, 0.1f, [] { throw std::runtime_error("task failed"); });
  Timer::Schedule(&owner, 0.1f, Count());
  Timer::Schedule(&owner, 0.3f, Count());
  Step(60);
  // The two counting tasks ran: the one due together with the failing task and the one due after
  // it.
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(log.Contains("task failed"));
}

}  // namespace
