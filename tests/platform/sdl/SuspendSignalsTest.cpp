// Ctrl+Z: the game pauses on the main thread before the process stops, and resumes once it is
// continued; nothing happens without the signal.
#include "sdl/SuspendSignals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "support/EngineFixture.h"

namespace {

using sdl::SuspendSignals;

// What the game had seen when the process would have stopped.
int pausesAtStop = -1;
bool pausedAtStop = false;

class PauseCounter : public engine::Component {
 public:
  static inline int pauses = 0;
  static inline int resumes = 0;

 protected:
  void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

void RecordStop() {
  pausesAtStop = PauseCounter::pauses;
  pausedAtStop = engine::Runtime::isPaused();
}

class SuspendSignalsTest : public testing_support::EngineFixture {
 protected:
  SuspendSignalsTest() {
    PauseCounter::pauses = 0;
    PauseCounter::resumes = 0;
    pausesAtStop = -1;
    pausedAtStop = false;
    SuspendSignals::Install(&RecordStop);
    engine::GameObject::Create("Counter").AddComponent<PauseCounter>();
    Step();
  }
  ~SuspendSignalsTest() override { SuspendSignals::Uninstall(); }
};

TEST_F(SuspendSignalsTest, StopPausesTheGameBeforeTheProcessStopsAndResumesAfter) {
  std::raise(SIGTSTP);
  EXPECT_EQ(PauseCounter::pauses, 0) << "the handler only holds the stop";
  Step();
  EXPECT_EQ(pausesAtStop, 1);
  EXPECT_TRUE(pausedAtStop);
  EXPECT_EQ(PauseCounter::resumes, 1);
  EXPECT_FALSE(engine::Runtime::isPaused());
}

TEST_F(SuspendSignalsTest, FramesWithoutTheSignalPauseNothing) {
  Step(3);
  EXPECT_EQ(PauseCounter::pauses, 0);
  EXPECT_EQ(pausesAtStop, -1);
}

TEST_F(SuspendSignalsTest, TwoStopsBeforeAFrameStopOnce) {
  std::raise(SIGTSTP);
  std::raise(SIGTSTP);
  Step(2);
  EXPECT_EQ(PauseCounter::pauses, 1);
  EXPECT_EQ(PauseCounter::resumes, 1);
}

}  // namespace
