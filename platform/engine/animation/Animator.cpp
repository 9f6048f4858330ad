// Animator parameters, transitions and state time.
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/system/Debug.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Time.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

// Runs the controller's state graph using a current state name, the seconds played in it and a
// table of parameter values. Setters only write to that table; the graph reacts in the next
// Simulate, which tries one transition, advances the time and then reports finished play-throughs
// to the listeners. Rebind fills the table from the controller and picks the entry state, so it
// has to run before parameters can be found. Bools and triggers are stored as 0 or 1 in the same
// float that holds numbers.
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  return "?";
}

}  // namespace

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller) {
  // Compares the pointer, so setting the same controller again does not restart the running state.
  if (controller == controller_) return;
  controller_ = std::move(controller);
  Rebind();
}

// Listeners and the animator's speed survive a rebind; parameter values and state time do not.
// Without a controller the animator is left with no state.
void Animator::Rebind() {
  params_.clear();
  state_.clear();
  stateTime_ = 0.0f;
  if (!controller_) return;
  const AnimatorController& g = controller_->graph();
  for (const AnimatorParameter& p : g.parameters) params_.insert_or_assign(p.name, Param{p.type, p.defaultValue});
  if (const AnimatorState* entry = g.entryState()) state_ = entry->name;
}

void Animator::OnEnable() { Rebind(); }

// Shared lookup of the getters and setters; each failure is logged and gives null. `call` is more
// than log text: its value "GetBool" is what lets a trigger pass as a bool, so SetBool on a
// trigger is refused.
const Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type, const char* call) const {
  if (!controller_) {
    Debug::LogWarning("Animator '" + this->name() + "' is not playing an AnimatorController (" + call + ")");
    return nullptr;
  }
  const auto it = params_.find(name);
  if (it == params_.end()) {
    Debug::LogWarning("Animator '" + this->name() + "': parameter '" + std::string(name) + "' does not exist");
    return nullptr;
  }
  // A trigger may be read as a bool.
  const bool fits = it->second.type == type ||
                    (type == AnimatorParameterType::Bool && it->second.type == AnimatorParameterType::Trigger &&
                     std::string_view(call) == "GetBool");
  if (!fits) {
    Debug::LogWarning("Animator '" + this->name() + "': parameter '" + std::string(name) + "' is a " +
                      TypeName(it->second.type) + ", not a " + TypeName(type));
    return nullptr;
  }
  return &it->second;
}

Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type, const char* call) {
  return const_cast<Param*>(static_cast<const Animator*>(this)->Find(name, type, call));
}

void Animator::SetTrigger(std::string_view name) {
  // The value stays 1 until a transition uses it or ResetTrigger clears it, so setting it twice
  // beforehand counts once.
  if (Param* p = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const Param* p = Find(name, AnimatorParameterType::Bool, "GetBool");
  return p != nullptr && p->value != 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = Find(name, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const Param* p = Find(name, AnimatorParameterType::Int, "GetInteger");
  return p != nullptr ? static_cast<int>(p->value) : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  // Integers share the float storage, which holds them exactly up to 16,777,216 in magnitude.
  if (Param* p = Find(name, AnimatorParameterType::Int, "SetInteger")) p->value = static_cast<float>(value);
}

float Animator::GetFloat(std::string_view name) const {
  const Param* p = Find(name, AnimatorParameterType::Float, "GetFloat");
  return p != nullptr ? p->value : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = Find(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}

bool Animator::HasState(std::string_view state) const {
  return controller_ && controller_->graph().FindState(state) != nullptr;
}

AnimationClip Animator::CurrentClip() const {
  if (!controller_ || state_.empty()) return {};
  const AnimatorState* s = controller_->graph().FindState(state_);
  return s != nullptr ? controller_->ClipFor(s->clip) : AnimationClip{};
}

// Not capped at 1: 3 s played of a 2 s clip gives 1.5, for looping and single clips alike.
float Animator::NormalizedTime() const {
  const float length = CurrentClip().length;
  if (length > 0.0f) return stateTime_ / length;
  return stateTime_ > 0.0f ? 1.0f : 0.0f;  // an empty clip is over at its first step
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0) {
    Debug::LogError("Animator '" + name() + "': no layer " + std::to_string(layer));
    return {};
  }
  AnimatorStateInfo info;
  if (!controller_ || state_.empty()) return info;
  const AnimatorState* s = controller_->graph().FindState(state_);
  const AnimationClip clip = CurrentClip();
  info.name = state_;
  info.normalizedTime = NormalizedTime();
  info.speed = s != nullptr ? s->speed : 1.0f;
  // The state's speed shortens the reported length: a 2 s clip at speed 2 or -2 reports 1 s. Speed
  // 0 keeps the clip length to avoid dividing by zero. The animator's own speed is not included.
  info.length = info.speed != 0.0f ? clip.length / std::fabs(info.speed) : clip.length;
  info.loop = clip.wrap == AnimationWrap::Loop;
  return info;
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
  state_ = state.name;
  stateTime_ = normalizedTime * controller_->ClipFor(state.clip).length;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  // Negative layers, including the default -1, are accepted as the single layer.
  if (layer > 0) {
    Debug::LogError("Animator '" + name() + "': no layer " + std::to_string(layer));
    return;
  }
  const AnimatorState* s = controller_ ? controller_->graph().FindState(state) : nullptr;
  if (s == nullptr) {
    Debug::LogWarning("Animator '" + name() + "': no state '" + std::string(state) + "' to play");
    return;
  }
  Enter(*s, normalizedTime);
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const auto it = params_.find(c.parameter);
  // A condition on a parameter that is not in the table blocks its transition.
  if (it == params_.end()) return false;
  const float v = it->second.value;
  switch (c.mode) {
    case AnimatorConditionMode::If: return v != 0.0f;
    case AnimatorConditionMode::IfNot: return v == 0.0f;
    case AnimatorConditionMode::Greater: return v > c.threshold;
    case AnimatorConditionMode::Less: return v < c.threshold;
    case AnimatorConditionMode::Equals: return static_cast<int>(v) == static_cast<int>(c.threshold);
    case AnimatorConditionMode::NotEqual: return static_cast<int>(v) != static_cast<int>(c.threshold);
  }
  return false;
}

// Takes at most one transition per call, in the graph's list order, so the order of transitions
// sets their priority. The normalised time is read once, before the state can change.
bool Animator::TryTransitions() {
  const AnimatorController& g = controller_->graph();
  const float norm = NormalizedTime();
  // The first pass looks only at transitions with an empty `from`, the second only at those
  // leaving the current state.
  for (const bool fromAny : {true, false}) {
    for (const AnimatorTransition& t : g.transitions) {
      if (t.from.empty() != fromAny) continue;
      // A transition from any state is skipped when it leads to the current one; otherwise it
      // would restart that state for as long as its conditions hold.
      if (fromAny ? t.to == state_ : t.from != state_) continue;
      // An exit time of 0.9 on a 2 s clip opens the transition from 1.8 s on.
      if (t.exitTime && norm < *t.exitTime) continue;
      bool ok = true;
      for (const AnimatorCondition& c : t.conditions) ok = ok && Holds(c);
      if (!ok) continue;
      const AnimatorState* to = g.FindState(t.to);
      // Checked before the triggers are cleared, so a transition without a target uses up none.
      if (to == nullptr) continue;
      for (const AnimatorCondition& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0.0f;
      }
      Enter(*to, 0.0f);
      return true;
    }
  }
  return false;
}

void Animator::Simulate() {
  if (!controller_ || state_.empty()) return;
  // Runs before the time advances, so a state entered here already receives this frame's delta.
  TryTransitions();
  const AnimatorState* s = controller_->graph().FindState(state_);
  if (s == nullptr) return;
  const float before = NormalizedTime();
  stateTime_ += Time::deltaTime() * speed_ * s->speed;
  // Negative speeds play backwards and stop at the start.
  if (stateTime_ < 0.0f) stateTime_ = 0.0f;
  const float after = NormalizedTime();
  // One report per play-through completed in this step.
  const bool loops = CurrentClip().wrap == AnimationWrap::Loop;
  // Counts the whole cycles crossed: 0.8 to 2.2 gives 2 - 0 = 2 reports. The small tolerance lets
  // 0.999999 count as complete, and being on both sides it prevents a second count in the next
  // step.
  int completed = static_cast<int>(std::floor(after + 1e-5f)) - static_cast<int>(std::floor(before + 1e-5f));
  // A single clip reports only in the step that reaches 1, though its time keeps growing.
  if (!loops) completed = before < 1.0f - 1e-5f && after >= 1.0f - 1e-5f ? 1 : 0;
  if (completed <= 0 || listeners_.empty()) return;
  // Copied because a listener may call Play and change the current state; the remaining calls must
  // still name the one that ended.
  const std::string ended = state_;
  const Handle<Animator> self(this);
  for (int i = 0; i < completed; ++i) {
    // Iterates over a copy so a listener may add or remove listeners; the change shows from the
    // next completion.
    const auto listeners = listeners_;
    for (const auto& entry : listeners) {
      // An earlier listener may have destroyed this animator.
      if (!self) return;
      World::Guard([&] { entry.second(ended); });
    }
  }
}

int Animator::AddStateEndListener(std::function<void(const std::string& state)> listener) {
  // Tokens count up from 1 and are not reused after a removal.
  const int token = ++nextToken_;
  listeners_.emplace_back(token, std::move(listener));
  return token;
}

void Animator::RemoveStateEndListener(int token) {
  std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace engine
