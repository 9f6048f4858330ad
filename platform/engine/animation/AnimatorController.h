// A state machine described by data: parameters, states with their clips and lengths, and
// transitions by trigger, bool, int or float conditions and exit times. One layer.
//
//   {"name": "Dialog", "defaultState": "Hidden",
//    "parameters": [{"name": "show", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 1}],
//    "states": [{"name": "Hidden", "clip": "hidden", "length": 0},
//               {"name": "Show", "clip": "dialog_show", "length": 0.5, "loop": false, "speed": 1}],
//    "transitions": [{"from": "Hidden", "to": "Show", "conditions": [{"parameter": "show", "mode": "If"}]},
//                    {"to": "Hidden", "conditions": [...]},          // no "from": from any state
//                    {"from": "Show", "to": "Hidden", "exitTime": 1}]}
//
// Condition modes: "If" / "IfNot" (bools and triggers), "Greater", "Less" (ints and floats),
// "Equals", "NotEqual" (ints), each against "threshold".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/RuntimeAnimatorController.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state (but not into the state it is in)
  std::string to;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;  // normalised time the state must have reached
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
};

class AnimatorController final : public RuntimeAnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  // In the order they are tried: transitions from any state first, then the rest.
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  const AnimatorController& graph() const override { return *this; }
  const AnimatorState* FindState(std::string_view state) const;
  const AnimatorParameter* FindParameter(std::string_view parameter) const;
  // The state the machine starts in; null without states.
  const AnimatorState* entryState() const;

  // What is wrong with the description (empty when it can run): unknown states or
  // parameters, modes that do not fit a parameter's type, transitions that can never fire.
  std::vector<std::string> Problems() const;

  // From the JSON above; null with a log line naming `source` when malformed or wrong.
  static std::shared_ptr<AnimatorController> Parse(std::string_view json, std::string_view source);
  // A JSON resource by path ("Animators/Role").
  static std::shared_ptr<AnimatorController> Load(std::string_view path);
};

}  // namespace engine
