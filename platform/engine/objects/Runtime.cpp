// The frame loop and the application events.
#include "engine/objects/Runtime.h"

#include <cmath>
#include <string>

#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/objects/EngineHooks.h"
#include "engine/gui/GuiLayer.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/objects/Prefabs.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

// Runs a frame as a fixed sequence of stages and turns pause, focus and quit requests into world
// broadcasts. The flags here are shared by the entry points: inStep rejects a nested Step and
// makes Quit wait for the end of the frame, while paused, focused and quitDelivered stop a
// repeated request from being broadcast again.
bool inStep = false;
bool paused = false;
bool focused = true;
bool quitRequested = false;
bool quitDelivered = false;

}  // namespace

void Runtime::Step(float dt) {
  if (inStep) {
    Debug::LogError("Runtime::Step called from inside a frame; ignored");
    return;
  }
  double delta = dt;
  // NaN compares false with everything, so the sign test alone would let it through to the clock.
  if (!std::isfinite(delta) || delta < 0.0) {
    Debug::LogError("Frame time " + std::to_string(dt) + " is not a non-negative number; using 0");
    delta = 0.0;
  }
  inStep = true;
  World& world = World::Get();
  RoutineScheduler& routines = RoutineScheduler::Get();
  Time::BeginFrame(delta);
  EngineHooks::Run(FrameStage::Input);
  MainThreadQueue::Main().Drain();
  world.RunStarts();
  EngineHooks::Run(FrameStage::InputEvents);
  world.Broadcast(World::Hook::Update);
  routines.Tick(RoutineScheduler::Phase::Frame);
  EngineHooks::Run(FrameStage::Simulation);
  world.Broadcast(World::Hook::LateUpdate);
  GuiLayer::RunPass();
  routines.Tick(RoutineScheduler::Phase::EndOfFrame);
  world.RunDeferredDestroys();
  SceneManager::Tick();
  // Comes after scene activation, so objects of a scene activated in this frame can still receive
  // the quit broadcast.
  if (quitRequested) DeliverQuit();
  world.Compact();
  inStep = false;
}

bool Runtime::inFrame() { return inStep; }

void Runtime::Reset(ClockSource clock) {
  World::Get().Clear();
  SceneManager::Reset();
  Prefabs::Reset();
  Time::Reset(clock);
  EngineHooks::RunReset();
  paused = false;
  focused = true;
  quitRequested = false;
  quitDelivered = false;
  Application::SetQuitHandler([] { Runtime::Quit(); });
}

void Runtime::Pause() {
  if (paused) return;
  // Set before the broadcast, so a hook that calls Pause again returns early instead of recursing.
  paused = true;
  World::Get().Broadcast(World::Hook::Pause);
}

void Runtime::Resume() {
  if (!paused) return;
  paused = false;
  World::Get().Broadcast(World::Hook::Resume);
}

void Runtime::GainFocus() {
  if (focused) return;
  focused = true;
  Application::SetFocused(true);
  World::Get().Broadcast(World::Hook::FocusGained);
}

void Runtime::LoseFocus() {
  if (!focused) return;
  focused = false;
  Application::SetFocused(false);
  World::Get().Broadcast(World::Hook::FocusLost);
}

bool Runtime::isPaused() { return paused; }

void Runtime::Quit() {
  quitRequested = true;
  // Inside a frame the flag alone is enough, because Step checks it after the scene step.
  if (!inStep) DeliverQuit();
}

bool Runtime::isQuitting() { return quitRequested; }

void Runtime::DeliverQuit() {
  if (quitDelivered) return;
  // Marked first, so a quit hook that calls Quit cannot start a second broadcast.
  quitDelivered = true;
  World::Get().Broadcast(World::Hook::Quit);
}

void Runtime::Shutdown() {
  quitRequested = true;
  // Quit hooks run while the objects still exist; if quit was already delivered, only the
  // destruction follows.
  DeliverQuit();
  World::Get().DestroyAll();
}

}  // namespace engine
