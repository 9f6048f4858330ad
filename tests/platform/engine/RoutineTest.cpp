// Routines: each kind of wait, nesting, stopping, and how they end with their owner.
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Coroutine;
using engine::GameObject;
using engine::Object;
using engine::Routine;
using engine::Time;

// Steps the engine frame by frame to see when each kind of wait lets a routine go on, and what
// ends it early. The bodies are coroutine lambdas that reach the fixture through a pointer and
// call Mark, whose labels and frame numbers the tests then compare. State is passed mostly as
// parameters, because a coroutine keeps its parameters but not the lambda object behind it.
// StartCoroutine already runs a body up to its first wait, so marks can appear before the first
// Step. Tables cover frame waits, timed waits and the fate of the owner.
struct Host : engine::Component {};

class Routines : public testing_support::EngineFixture {
 public:  // the routines below reach these through a pointer
  // Members are initialised after the base class is constructed, so the engine fixture is in place
  // when this creates its object.
  Host& host = GameObject::Create("Host").AddComponent<Host>();
  std::vector<std::string> marks;

  // Frame number at which each mark was made.
  std::vector<int64_t> frames;
  // The two lists grow together: marks[i] was made in frame frames[i]. Clearing just one of them
  // breaks that match.
  void Mark(const std::string& m) {
    marks.push_back(m);
    frames.push_back(Time::frameCount());
  }
};

TEST_F(Routines, RunsAtOnceUpToTheFirstWait) {
  auto body = [](Routines* t) -> Routine {
    t->Mark("a");
    co_await engine::NextFrame{};
    t->Mark("b");
  };
  Coroutine c = host.StartCoroutine(body(this));
  // No frame has been stepped yet, so "a" was marked inside StartCoroutine.
  EXPECT_EQ(marks, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(c.isRunning());
  Step();
  EXPECT_EQ(marks, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(c.isRunning());
  // The handle stays true after the routine has ended. It tells that a start succeeded, while
  // isRunning tells whether the routine still goes on.
  EXPECT_TRUE(static_cast<bool>(c));
}

struct FrameWaitCase {
  const char* name;
  int frames;           // WaitFrames count; 0 means NextFrame
  int64_t resumeFrame;  // started between frames 0 and 1
};

class FrameWaits : public Routines, public testing::WithParamInterface<FrameWaitCase> {};

TEST_P(FrameWaits, ResumeInTheFrameTheyName) {
  const auto& c = GetParam();
  auto body = [](Routines* t, int n) -> Routine {
    if (n == 0) {
      co_await engine::NextFrame{};
    } else {
      co_await engine::WaitFrames{n};
    }
    t->Mark("done");
  };
  host.StartCoroutine(body(this, c.frames));
  // Ten frames are more than the longest wait in the table, and the single entry in frames shows
  // that the body resumed just once.
  Step(10);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], c.resumeFrame);
}

// Routines start before frame 1, so waiting for one frame and waiting for the next are the same. A
// count of -4 is treated as 1 and does not resume at once.
INSTANTIATE_TEST_SUITE_P(Table, FrameWaits,
                         testing::Values(FrameWaitCase{"NextFrame", 0, 1},
                                         FrameWaitCase{"One", 1, 1},
                                         FrameWaitCase{"Three", 3, 3},
                                         FrameWaitCase{"NegativeIsOne", -4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SecondsCase {
  const char* name;
  bool realtime;
  float seconds;
  int64_t resumeFrame;  // at 0.1 s per frame, time scale 0.5
};

class SecondWaits : public Routines, public testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondWaits, CountScaledOrUnscaledTime) {
  const auto& c = GetParam();
  Time::SetTimeScale(0.5f);
  auto body = [](Routines* t, bool realtime, float s) -> Routine {
    if (realtime) {
      co_await engine::WaitForSecondsRealtime{s};
    } else {
      co_await engine::WaitForSeconds{s};
    }
    t->Mark("done");
  };
  host.StartCoroutine(body(this, c.realtime, c.seconds));
  // Thirty frames of 0.1 s give 3 s of real time and, at scale 0.5, 1.5 s of scaled time, enough
  // for the longest row of either kind.
  Step(30, 0.1f);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], c.resumeFrame);
}

// A frame adds 0.1 * 0.5 = 0.05 s of scaled time, so 1.0 s takes 20 frames and 0.25 s takes 5. The
// realtime row ignores the scale and needs 1.0 / 0.1 = 10. Zero seconds still means the next
// frame, not the same one.
INSTANTIATE_TEST_SUITE_P(Table, SecondWaits,
                         testing::Values(SecondsCase{"ScaledOne", false, 1.0f, 20},
                                         SecondsCase{"RealOne", true, 1.0f, 10},
                                         SecondsCase{"ScaledZeroStillWaitsAFrame", false, 0.0f, 1},
                                         SecondsCase{"RealZeroStillWaitsAFrame", true, 0.0f, 1},
                                         SecondsCase{"ScaledQuarter", false, 0.25f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ScaledWaitNeverEndsWhileTimeIsStopped) {
  Time::SetTimeScale(0.0f);
  auto body = [](Routines* t) -> Routine {
    co_await engine::WaitForSeconds{0.1f};
    t->Mark("scaled");
  };
  host.StartCoroutine(body(this));
  // At scale 0 a hundred frames add nothing to scaled time, so the wait is no nearer its end.
  Step(100);
  EXPECT_TRUE(marks.empty());
  Time::SetTimeScale(1.0f);
  // The pending wait was held, not dropped: once time moves again it runs out within these steps.
  Step(7);
  EXPECT_EQ(marks.size(), 1u);
}

TEST_F(Routines, EndOfFrameComesAfterLateUpdate) {
  struct Late : engine::Component {
    Routines* t = nullptr;
    void LateUpdate() override { t->Mark("late"); }
  };
  host.gameObject().AddComponent<Late>().t = this;
  auto body = [](Routines* t) -> Routine {
    co_await engine::WaitForEndOfFrame{};
    t->Mark("end1");
    // This wait begins during the end of frame 1 and must not be met by that same phase, or end2
    // would come before the second late update.
    co_await engine::WaitForEndOfFrame{};
    t->Mark("end2");
  };
  host.StartCoroutine(body(this));
  Step(2);
  EXPECT_EQ(marks, (std::vector<std::string>{"late", "end1", "late", "end2"}));
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 1, 2, 2}));
}

TEST_F(Routines, WaitUntilAndWhileCheckAtOnceThenEachFrame) {
  int counter = 0;
  bool flag = true;
  auto body = [](Routines* t, int& n, bool& f) -> Routine {
    // A condition that already holds does not suspend the routine, so the mark after it is made
    // before any Step.
    co_await engine::WaitUntil{[] { return true; }};
    t->Mark("until-now");
    // The condition refers to the test's own counter, not to a copy, so a change made between
    // frames is seen at the next check.
    co_await engine::WaitUntil{[&n] { return n >= 3; }};
    t->Mark("until");
    co_await engine::WaitWhile{[&f] { return f; }};
    t->Mark("while");
  };
  host.StartCoroutine(body(this, counter, flag));
  EXPECT_EQ(marks, (std::vector<std::string>{"until-now"}));
  for (int i = 0; i < 5; ++i) {
    ++counter;
    Step();
  }
  EXPECT_EQ(marks.size(), 2u);
  // The counter is raised ahead of each step and is 3 when frame 3 runs. The two later frames add
  // no mark because flag is still true.
  EXPECT_EQ(frames[1], 3);
  flag = false;
  Step();
  EXPECT_EQ(marks.back(), "while");
}

TEST_F(Routines, NestedRoutineRunsInlineAndResumesItsCaller) {
  auto inner = [](Routines* t) -> Routine {
    t->Mark("inner-start");
    co_await engine::WaitFrames{2};
    t->Mark("inner-end");
  };
  // The body reads inner from the lambda object after the start, so outer has to outlive the
  // routine; as a local of the test it does.
  auto outer = [inner](Routines* t) -> Routine {
    t->Mark("outer-start");
    co_await inner(t);
    t->Mark("outer-end");
  };
  host.StartCoroutine(outer(this));
  // Awaiting a nested routine runs it at once up to its own first wait, without spending a frame.
  EXPECT_EQ(marks, (std::vector<std::string>{"outer-start", "inner-start"}));
  Step(2);
  EXPECT_EQ(marks, (std::vector<std::string>{"outer-start", "inner-start", "inner-end",
                                             "outer-end"}));
  EXPECT_EQ(frames.back(), 2) << "the caller goes on in the frame the nested routine ends";
}

TEST_F(Routines, AwaitingAStartedRoutineWaitsForItsEndOrStop) {
  auto worker = [](Routines* t) -> Routine {
    co_await engine::WaitFrames{3};
    t->Mark("worker");
  };
  auto waiter = [](Routines* t, Coroutine c) -> Routine {
    co_await c;
    t->Mark("waiter");
  };
  Coroutine w = host.StartCoroutine(worker(this));
  host.StartCoroutine(waiter(this, w));
  Step(4);
  EXPECT_EQ(marks, (std::vector<std::string>{"worker", "waiter"}));
  EXPECT_EQ(frames, (std::vector<int64_t>{3, 3})) << "the waiter is checked after the worker";

  // Only the labels are cleared. The frame numbers of the first half stay in the list and are not
  // looked at again.
  marks.clear();
  Coroutine w2 = host.StartCoroutine(worker(this));
  host.StartCoroutine(waiter(this, w2));
  // A stopped routine counts as over for whoever awaits it. The waiter goes on in the next step,
  // though the worker never reached its mark.
  host.StopCoroutine(w2);
  Step();
  EXPECT_EQ(marks, (std::vector<std::string>{"waiter"}));
}

TEST_F(Routines, SharedFutureGivesItsValue) {
  std::promise<int> promise;
  std::shared_future<int> future = promise.get_future().share();
  int got = 0;
  auto body = [](std::shared_future<int> f, int& out) -> Routine { out = co_await f; };
  host.StartCoroutine(body(future, got));
  // An unset future does not block the frame: the steps return and the routine stays suspended.
  Step(3);
  EXPECT_EQ(got, 0);
  promise.set_value(42);
  // The value was set between frames, so the routine picks it up in this step and co_await yields
  // 42.
  Step();
  EXPECT_EQ(got, 42);
}

TEST_F(Routines, SharedFutureFailureEndsTheRoutineWithALog) {
  std::promise<int> promise;
  bool after = false;
  auto body = [](std::shared_future<int> f, bool& a) -> Routine {
    co_await f;
    a = true;
  };
  Coroutine c = host.StartCoroutine(body(promise.get_future().share(), after));
  // co_await rethrows the stored exception inside the body, which skips the assignment after it.
  // The engine catches and logs it, so Step returns normally.
  promise.set_exception(std::make_exception_ptr(std::runtime_error("lost connection")));
  Step();
  EXPECT_FALSE(after);
  EXPECT_FALSE(c.isRunning());
  EXPECT_TRUE(log.Contains("lost connection"));
}

TEST_F(Routines, ExceptionInNestedRoutineEndsTheWholeChain) {
  auto inner = [](Routines* t) -> Routine {
    co_await engine::NextFrame{};
    t->Mark("inner");
    // The exception passes through the co_await in outer, which has no handler, so both levels
    // end. It is logged once, not once per level.
    throw std::runtime_error("inner failed");
  };
  auto outer = [inner](Routines* t) -> Routine {
    co_await inner(t);
    t->Mark("outer-after");
  };
  Coroutine c = host.StartCoroutine(outer(this));
  // An unrelated routine on the same host shows that the failure ends its own chain and nothing
  // else: it still marks in frame 2.
  auto other = [](Routines* t) -> Routine {
    co_await engine::WaitFrames{2};
    t->Mark("other");
  };
  host.StartCoroutine(other(this));
  Step(3);
  EXPECT_EQ(marks, (std::vector<std::string>{"inner", "other"}));
  EXPECT_FALSE(c.isRunning());
  EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
}

TEST_F(Routines, StopCoroutineAndStopAll) {
  auto ticker = [](Routines* t, std::string name) -> Routine {
    for (;;) {
      co_await engine::NextFrame{};
      t->Mark(name);
    }
  };
  Coroutine a = host.StartCoroutine(ticker(this, "a"));
  host.StartCoroutine(ticker(this, "b"));
  Step();
  host.StopCoroutine(a);
  Step();
  // Frame 1 gives "a" and "b". With the first ticker stopped, frame 2 adds only the second "b".
  EXPECT_EQ(marks, (std::vector<std::string>{"a", "b", "b"}));
  host.StopAllCoroutines();
  Step(3);
  EXPECT_EQ(marks.size(), 3u);
}

TEST_F(Routines, RoutineMayStopItself) {
  // The body gets a reference to this variable and reads it after its first wait. By then
  // StartCoroutine has returned and the handle has been assigned; read before the wait, it would
  // still be empty.
  Coroutine self;
  auto body = [](Routines* t, Host& h, Coroutine& me) -> Routine {
    co_await engine::NextFrame{};
    h.StopCoroutine(me);
    t->Mark("after-stop");  // runs on to the next wait, as the engine did
    co_await engine::NextFrame{};
    t->Mark("never");
  };
  self = host.StartCoroutine(body(this, host, self));
  Step(3);
  EXPECT_EQ(marks, (std::vector<std::string>{"after-stop"}));
}

// How the owner's fate ends its routines.
struct OwnerCase {
  const char* name;
  // A plain function pointer takes lambdas without captures, so a row gets all it may act on as
  // arguments.
  void (*act)(GameObject& owner, Host& host);
  std::size_t ticks;  // over 4 frames, acting after the first
};

class OwnerFate : public Routines, public testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerFate, DecidesWhetherRoutinesGoOn) {
  const auto& c = GetParam();
  // The owner hangs below the host's object, which gives the table a parent to deactivate.
  auto& owner = GameObject::Create("Owner", &host.transform());
  auto& worker = owner.AddComponent<Host>();
  auto ticker = [](Routines* t) -> Routine {
    for (;;) {
      co_await engine::NextFrame{};
      t->Mark("tick");
    }
  };
  Coroutine r = worker.StartCoroutine(ticker(this));
  Step();
  c.act(owner, worker);
  // One tick was made before the action, and each frame survived adds one: 1 means ended at once,
  // 2 that one more frame ran, 4 that nothing stopped it.
  Step(3);
  EXPECT_EQ(marks.size(), c.ticks);
  EXPECT_EQ(r.isRunning(), c.ticks == 4u);
}

// Deactivation ends routines for good: switching the object back on does not revive them, so that
// row stays at 1. Disabling the component alone leaves them running.
INSTANTIATE_TEST_SUITE_P(
    Table, OwnerFate,
    testing::Values(
        OwnerCase{"DeactivateObject", [](GameObject& o, Host&) { o.SetActive(false); }, 1},
        OwnerCase{"DeactivateParent",
                  [](GameObject& o, Host&) { o.transform().parent()->gameObject().SetActive(false); },
                  1},
        OwnerCase{"DeactivateAndReactivate",
                  [](GameObject& o, Host&) {
                    o.SetActive(false);
                    o.SetActive(true);
                  },
                  1},
        // A deferred destroy lets the routines of that frame run.
        OwnerCase{"DestroyObject", [](GameObject& o, Host&) { Object::Destroy(&o); }, 2},
        OwnerCase{"DestroyImmediateObject",
                  [](GameObject& o, Host&) { Object::DestroyImmediate(&o); }, 1},
        OwnerCase{"DestroyComponent", [](GameObject&, Host& h) { Object::Destroy(&h); }, 2},
        OwnerCase{"DestroyImmediateComponent",
                  [](GameObject&, Host& h) { Object::DestroyImmediate(&h); }, 1},
        OwnerCase{"DisableComponentOnly", [](GameObject&, Host& h) { h.SetEnabled(false); }, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, CannotStartOnInactiveObject) {
  auto& off = GameObject::Create("Off");
  off.SetActive(false);
  auto& h = off.AddComponent<Host>();
  auto body = [](Routines* t) -> Routine {
    t->Mark("ran");
    co_return;
  };
  Coroutine c = h.StartCoroutine(body(this));
  // A refused start gives an empty handle instead of throwing. The body has not run at all, not
  // even the part ahead of a first wait.
  EXPECT_FALSE(static_cast<bool>(c));
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(Routines, RoutineThatDestroysItsOwnObjectImmediatelyEndsCleanly) {
  auto& owner = GameObject::Create("Owner");
  auto& h = owner.AddComponent<Host>();
  auto body = [](GameObject& o) -> Routine {
    co_await engine::NextFrame{};
    // From here on o dangles, and the routine's own host is gone while its body still runs, so the
    // body may do no more than wait or return.
    Object::DestroyImmediate(&o);
    co_await engine::NextFrame{};
  };
  Coroutine c = h.StartCoroutine(body(owner));
  Step(3);
  EXPECT_FALSE(c.isRunning());
}

TEST_F(Routines, WaitsForAsyncSceneLoad) {
  engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
  auto& keeper = GameObject::Create("Keeper");
  // Activation destroys the old scene's objects, and routines end with their owner. Without this
  // the routine would be gone before it could mark.
  Object::DontDestroyOnLoad(&keeper);
  auto& h = keeper.AddComponent<Host>();
  auto body = [](Routines* t) -> Routine {
    auto op = engine::SceneManager::LoadSceneAsync("Next");
    co_await op;
    t->Mark(engine::SceneManager::GetActiveScene().name());
  };
  h.StartCoroutine(body(this));
  Step(engine::SceneManager::kLoadFrames + 1);
  EXPECT_EQ(marks, (std::vector<std::string>{"Next"}));
  EXPECT_EQ(frames[0], engine::SceneManager::kLoadFrames + 1)
      << "resumes in the routine step after the activation";
}

}  // namespace
