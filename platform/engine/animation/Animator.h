// Runs a state machine (RuntimeAnimatorController) on the scaled clock, once a frame after
// Update. Each step first takes the first transition that can fire (from any state, then from
// the current one), consuming the triggers its conditions used, then advances the state's
// time. Enabling the animator, or giving it another controller, starts it again in its entry
// state with every parameter at its default.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/objects/SimulatedComponent.h"

namespace engine {

class Animator : public SimulatedComponent {
 public:
  const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }
  void SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // Parameters by name. An unknown name or one of another type is logged and ignored (reads
  // give 0 / false). GetBool of a trigger tells whether it is set and not yet consumed.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  int GetInteger(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);

  // Layer 0 only (other layers are logged and read as empty).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // Jumps to a state at a normalised time; an unknown state is logged.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  bool HasState(std::string_view state) const;
  // Back to the entry state with default parameters.
  void Rebind();

  // Told the state's name each time a play-through of its clip completes (every cycle of a
  // looping state, the first only of one that plays once). Returns a token for removal.
  int AddStateEndListener(std::function<void(const std::string& state)> listener);
  void RemoveStateEndListener(int token);

 protected:
  void OnEnable() override;
  void Simulate() override;

 private:
  struct Param {
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float value = 0.0f;
  };
  Param* Find(std::string_view name, AnimatorParameterType type, const char* call);
  const Param* Find(std::string_view name, AnimatorParameterType type, const char* call) const;
  bool Holds(const AnimatorCondition& c) const;
  bool TryTransitions();
  void Enter(const AnimatorState& state, float normalizedTime);
  AnimationClip CurrentClip() const;
  float NormalizedTime() const;

  std::shared_ptr<const RuntimeAnimatorController> controller_;
  std::map<std::string, Param, std::less<>> params_;
  std::string state_;  // empty: nothing running
  float stateTime_ = 0.0f;  // seconds of clip played
  float speed_ = 1.0f;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
  int nextToken_ = 0;
};

}  // namespace engine
