// Engine reset around each test and frame stepping helpers.
#include "support/EngineFixture.h"

#include <cstdlib>
#include <thread>

#include "engine/loop/RealIo.h"
#include "engine/math/Random.h"
#include "engine/system/Settings.h"
#include "engine/objects/Runtime.h"
#include "level/BoardLogicSteps.h"

namespace testing_support {

EngineFixture::EngineFixture() {
  // No test meets whatever game server the machine runs: without an address the online start-up
  // plays offline at once. Tests of the online layer name their own server by flag.
  setenv(engine::Settings::EnvironmentName("nakama.host").c_str(), "", 0);
  // Nor a crash-report endpoint: a test's own errors are not uploaded anywhere.
  setenv(engine::Settings::EnvironmentName("legacy.crashReportUrl").c_str(), "", 0);
  engine::Runtime::Reset(engine::ClockSource::Virtual);
  // Refills and shuffles draw colours: a test replays the same board on every run.
  engine::Random::InitState(0);
  engine::Random::SetGeneratorSeed(0);
  // As at the game's start: the frame loop hands board messages to the level flow.
  game::BoardLogicSteps::Register();
}

EngineFixture::~EngineFixture() { engine::Runtime::Reset(engine::ClockSource::Virtual); }

void EngineFixture::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine::Runtime::Step(dt);
}

bool EngineFixture::StepUntil(const std::function<bool()>& condition, int maxFrames, float dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    engine::Runtime::Step(dt);
  }
  return condition();
}

void StepWithIo(int frames, float dt) {
  for (int i = 0; i < frames; ++i) {
    engine::RealIo::WaitWhileInFlight();
    engine::Runtime::Step(dt);
    // What the server sends unasked (a closed socket, a notification) needs its threads to run.
    std::this_thread::yield();
  }
}

bool StepUntilWithIo(const std::function<bool()>& condition, std::chrono::seconds limit, float dt) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition() && std::chrono::steady_clock::now() < end) StepWithIo(1, dt);
  return condition();
}

}  // namespace testing_support
