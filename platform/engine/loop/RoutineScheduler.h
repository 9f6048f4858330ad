// Engine-internal: the routines started on components, resumed by the frame loop when what
// they wait for has come.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace engine {

class Component;

class RoutineState {
 public:
  Handle<Component> owner;
  const Component* ownerKey = nullptr;
  Routine root;
  std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
  WaitCondition::Kind kind = WaitCondition::Kind::Frames;
  int64_t armedFrame = 0;
  int64_t resumeFrame = 0;
  double until = 0.0;
  std::function<bool()> condition;
  bool finished = false;
  bool stopped = false;
  bool running = false;
};

class RoutineScheduler {
 public:
  static RoutineScheduler& Get();

  Coroutine Start(Component& owner, Routine routine);
  void Stop(const Coroutine& c);
  void StopAll(const Component& owner);
  // Records what a suspended routine waits for.
  void Arm(RoutineState& state, WaitCondition condition, std::coroutine_handle<> leaf);

  enum class Phase { Frame, EndOfFrame };
  void Tick(Phase phase);
  void Clear();
  std::size_t count() const { return states_.size(); }

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  static void Finish(RoutineState& state);
  void Compact();

  std::vector<std::shared_ptr<RoutineState>> states_;
  int64_t endOfFrameBegun_ = 0;  // the frame whose end-of-frame step has begun
  int ticking_ = 0;
};

}  // namespace engine
