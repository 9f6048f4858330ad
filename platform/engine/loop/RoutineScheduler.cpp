// Routine scheduling: states in start order, each resumed in the frame step its wait names.
#include "engine/loop/RoutineScheduler.h"

#include <algorithm>

#include "engine/objects/Component.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"

namespace engine {
namespace {

// Frame times are sums of floats; a wait of 1 s at 0.1 s per frame must end on frame 10.
constexpr double kTimeSlack = 1e-6;

}  // namespace

RoutineScheduler& RoutineScheduler::Get() {
  static RoutineScheduler scheduler;
  return scheduler;
}

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the the game object '" +
                    owner.gameObject().name() + "' is inactive!");
    return {};
  }
  auto state = std::make_shared<RoutineState>();
  state->owner = Handle<Component>(owner);
  state->ownerKey = &owner;
  state->root = std::move(routine);
  state->root.handle_.promise().state = state.get();
  state->leaf = state->root.handle_;
  states_.push_back(state);
  Coroutine result(state);
  Resume(state);
  return result;
}

void RoutineScheduler::Finish(RoutineState& state) {
  // A routine that stops itself is destroyed once its resume has returned.
  if (!state.running) state.root = Routine();
}

void RoutineScheduler::Stop(const Coroutine& c) {
  auto state = c.state_.lock();
  if (state == nullptr || state->finished || state->stopped) return;
  state->stopped = true;
  Finish(*state);
}

void RoutineScheduler::StopAll(const Component& owner) {
  // By index: destroying a routine's frame may start or stop others.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const RoutineState& seen = *states_[i];
    if (seen.ownerKey != &owner || seen.finished || seen.stopped) continue;
    const std::shared_ptr<RoutineState> state = states_[i];
    state->stopped = true;
    Finish(*state);
  }
}

void RoutineScheduler::Arm(RoutineState& state, WaitCondition condition,
                           std::coroutine_handle<> leaf) {
  const int64_t frame = Time::frameCount();
  state.leaf = leaf;
  state.kind = condition.kind;
  state.armedFrame = frame;
  state.condition = {};
  switch (condition.kind) {
    case WaitCondition::Kind::Frames:
      state.resumeFrame = frame + static_cast<int64_t>(condition.amount);
      break;
    case WaitCondition::Kind::ScaledSeconds:
      state.until = Time::timeAsDouble() + condition.amount;
      break;
    case WaitCondition::Kind::RealSeconds:
      state.until = Time::unscaledTimeAsDouble() + condition.amount;
      break;
    case WaitCondition::Kind::EndOfFrame:
      state.resumeFrame = endOfFrameBegun_ >= frame ? frame + 1 : frame;
      break;
    case WaitCondition::Kind::Until:
      state.condition = std::move(condition.until);
      break;
  }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  state->running = true;
  state->leaf.resume();
  state->running = false;
  if (state->finished || state->stopped) state->root = Routine();
}

void RoutineScheduler::Tick(Phase phase) {
  const int64_t frame = Time::frameCount();
  if (phase == Phase::EndOfFrame) endOfFrameBegun_ = frame;
  ++ticking_;
  // Routines started during this pass were run up to their first wait already.
  const std::size_t count = states_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Looked at in place; a reference is taken only where a call could change the list.
    RoutineState* state = states_[i].get();
    if (state->finished || state->stopped || !state->root) continue;
    if (!state->owner) {  // owner gone without a stop (should not happen): drop quietly
      const std::shared_ptr<RoutineState> held = states_[i];
      held->stopped = true;
      Finish(*held);
      continue;
    }
    std::shared_ptr<RoutineState> held;
    bool due = false;
    if (phase == Phase::EndOfFrame) {
      due = state->kind == WaitCondition::Kind::EndOfFrame && frame >= state->resumeFrame;
    } else {
      switch (state->kind) {
        case WaitCondition::Kind::Frames:
          due = frame >= state->resumeFrame;
          break;
        case WaitCondition::Kind::ScaledSeconds:
          due = frame > state->armedFrame && Time::timeAsDouble() + kTimeSlack >= state->until;
          break;
        case WaitCondition::Kind::RealSeconds:
          due = frame > state->armedFrame &&
                Time::unscaledTimeAsDouble() + kTimeSlack >= state->until;
          break;
        case WaitCondition::Kind::EndOfFrame:
          break;
        case WaitCondition::Kind::Until:
          if (frame > state->armedFrame) {
            held = states_[i];
            try {
              due = !state->condition || state->condition();
            } catch (const std::exception& e) {
              Debug::LogException(e);
              state->stopped = true;
              Finish(*state);
            }
          }
          break;
      }
    }
    if (!due) continue;
    if (!held) held = states_[i];
    if (!held->stopped) Resume(held);
  }
  --ticking_;
  if (ticking_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(states_, [](const auto& s) { return !s->root && !s->running; });
}

void RoutineScheduler::Clear() {
  // Frames are destroyed outside the list, as their locals' destructors may call back in.
  auto states = std::move(states_);
  states_.clear();
  for (auto& s : states) {
    s->stopped = true;
    s->root = Routine();
  }
  endOfFrameBegun_ = 0;
}

}  // namespace engine
