// The app's frame loop: frame budget, fixed frame time, and the quit path.
#include <atomic>

#include <gtest/gtest.h>

#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/MainLoop.h"
#include "engine/loop/Time.h"
#include "platform/engine/HookRecorder.h"
#include "support/EngineFixture.h"

namespace {

using engine::MainLoop;
using engine_test::HookRecorder;
using engine_test::Journal;

// Runs the frame loop over a scene holding a component that journals its engine hooks, then checks
// how many frames Run reports and which hooks were logged. Each test fixes the frame time and
// turns pacing off, so counts and clock readings do not depend on the machine's speed. One run
// ends on its frame budget; the other two end on a request raised inside an Update, and only those
// expect a Quit entry.
class MainLoops : public testing_support::EngineFixture {
 protected:
  Journal journal;
  MainLoops() { engine::GameObject::Create("A").AddComponent<HookRecorder>(journal, "a"); }
};

TEST_F(MainLoops, RunsTheFrameBudgetOnFixedTime) {
  MainLoop::Options options;
  options.frames = 5;
  options.fixedDt = 0.25f;
  options.pacing = MainLoop::Pacing::Unpaced;
  EXPECT_EQ(MainLoop::Run(options), 5);
  EXPECT_EQ(engine::Time::frameCount(), 5);
  // Five frames of 0.25 s make 1.25 s.
  EXPECT_FLOAT_EQ(engine::Time::time(), 1.25f);
  EXPECT_EQ(HookRecorder::Only(journal, "Update").size(), 5u);
  EXPECT_TRUE(HookRecorder::Only(journal, "Quit").empty()) << "the loop leaves shutting down";
}

TEST_F(MainLoops, StopRequestGoesThroughQuit) {
  struct Stopper : engine::Component {
    std::atomic<bool>* flag = nullptr;
    void Update() override {
      // The flag goes up in the middle of frame 3. That frame still counts, so Run returns 3.
      if (engine::Time::frameCount() == 3) flag->store(true);  // as a signal handler would
    }
  };
  std::atomic<bool> stop{false};
  // The pointer must be set before Run, since Update dereferences it at frame 3 and it starts out
  // null.
  engine::GameObject::Create("S").AddComponent<Stopper>().flag = &stop;
  MainLoop::Options options;
  options.fixedDt = 0.1f;
  options.pacing = MainLoop::Pacing::Unpaced;
  options.stopRequested = &stop;
  EXPECT_EQ(MainLoop::Run(options), 3);
  EXPECT_EQ(HookRecorder::Only(journal, "Quit"), (Journal{"a:Quit"}));
}

TEST_F(MainLoops, ApplicationQuitFromTheGameEndsTheLoop) {
  struct Quitter : engine::Component {
    void Update() override {
      if (engine::Time::frameCount() == 2) engine::Application::Quit();
    }
  };
  engine::GameObject::Create("Q").AddComponent<Quitter>();
  MainLoop::Options options;
  options.fixedDt = 0.1f;
  options.pacing = MainLoop::Pacing::Unpaced;
  EXPECT_EQ(MainLoop::Run(options), 2);
  EXPECT_EQ(HookRecorder::Only(journal, "Quit"), (Journal{"a:Quit"}));
  EXPECT_EQ(journal.back(), "a:Quit") << "delivered at the end of the frame";
}

}  // namespace
