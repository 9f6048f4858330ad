// State machine descriptions: checks and the JSON reader.
#include "engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/system/Debug.h"
#include "engine/system/Resources.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads an animator graph from JSON, checks it and answers lookups by name. Parse works in two
// stages: Reader catches faults of form, such as a missing key or wrong type, and then Problems
// catches faults of meaning, such as a transition to an unknown state. Either stage failing logs
// one line and yields null, so a controller returned by Parse or Load has passed both. A graph
// built directly in code gets these checks only if its maker calls Problems.
std::optional<AnimatorParameterType> TypeOf(const std::string& s) {
  if (s == "Float") return AnimatorParameterType::Float;
  if (s == "Int") return AnimatorParameterType::Int;
  if (s == "Bool") return AnimatorParameterType::Bool;
  if (s == "Trigger") return AnimatorParameterType::Trigger;
  return std::nullopt;
}

std::optional<AnimatorConditionMode> ModeOf(const std::string& s) {
  if (s == "If") return AnimatorConditionMode::If;
  if (s == "IfNot") return AnimatorConditionMode::IfNot;
  if (s == "Greater") return AnimatorConditionMode::Greater;
  if (s == "Less") return AnimatorConditionMode::Less;
  if (s == "Equals") return AnimatorConditionMode::Equals;
  if (s == "NotEqual") return AnimatorConditionMode::NotEqual;
  return std::nullopt;
}

// Equality is limited to Int, so a Float can only be compared with Greater or Less, and If and
// IfNot do not accept numbers.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
      return type == AnimatorParameterType::Int;
  }
  return false;
}

// Reading helpers that name the place of a fault.
struct Reader {
  // Holds the first fault only; later ones leave it alone because they often follow from it. Empty
  // means no fault so far, which is also what keeps the reading loops going.
  std::string error;

  // Null means the key is absent, a fault only when `required`. The pointer leads into the parsed
  // document and lasts no longer than it does.
  const json* Member(const json& obj, const char* key, const std::string& where, bool required) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
      if (required && error.empty()) error = where + ": missing \"" + key + "\"";
      return nullptr;
    }
    return &*it;
  }
  // An absent optional key and a value of the wrong type both return empty text; only `error`
  // tells them apart.
  std::string String(const json& obj, const char* key, const std::string& where, bool required) {
    const json* v = Member(obj, key, where, required);
    if (v == nullptr) return {};
    if (!v->is_string()) {
      if (error.empty()) error = where + ": \"" + key + "\" is not text";
      return {};
    }
    return v->get<std::string>();
  }
  std::optional<float> Number(const json& obj, const char* key, const std::string& where, bool required) {
    const json* v = Member(obj, key, where, required);
    if (v == nullptr) return std::nullopt;
    if (!v->is_number()) {
      if (error.empty()) error = where + ": \"" + key + "\" is not a number";
      return std::nullopt;
    }
    return v->get<float>();
  }
  // Lists are optional: an absent one gives null without a fault, and one of the wrong type gives
  // null with a fault, so callers just skip on null.
  const json* List(const json& obj, const char* key, const std::string& where) {
    const json* v = Member(obj, key, where, false);
    if (v != nullptr && !v->is_array()) {
      if (error.empty()) error = where + ": \"" + key + "\" is not a list";
      return nullptr;
    }
    return v;
  }
};

}  // namespace

std::vector<AnimationClip> RuntimeAnimatorController::animationClips() const {
  std::vector<AnimationClip> out;
  // One entry per state, in state order, so states sharing a clip produce it more than once.
  for (const AnimatorState& s : graph().states) out.push_back(ClipFor(s.clip));
  return out;
}

// Returns the first match, as a pointer into `states` that adding or removing states can
// invalidate.
const AnimatorState* AnimatorController::FindState(std::string_view state) const {
  for (const AnimatorState& s : states) {
    if (s.name == state) return &s;
  }
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameter) const {
  for (const AnimatorParameter& p : parameters) {
    if (p.name == parameter) return &p;
  }
  return nullptr;
}

const AnimatorState* AnimatorController::entryState() const {
  // A default state that is named but not found gives null rather than falling back to the first
  // state.
  if (!defaultState.empty()) return FindState(defaultState);
  return states.empty() ? nullptr : &states.front();
}

// Gathers every fault instead of stopping at the first; an empty result means the graph can be
// used.
std::vector<std::string> AnimatorController::Problems() const {
  std::vector<std::string> out;
  if (states.empty()) out.push_back("no states");
  if (!defaultState.empty() && FindState(defaultState) == nullptr) {
    out.push_back("default state '" + defaultState + "' is not a state");
  }
  for (size_t i = 0; i < states.size(); ++i) {
    // Compares with earlier states only, so each pair is reported once: a name used three times
    // gives three entries.
    for (size_t j = 0; j < i; ++j) {
      if (states[i].name == states[j].name) out.push_back("state '" + states[i].name + "' twice");
    }
    if (states[i].clip.length < 0.0f) out.push_back("state '" + states[i].name + "' has a negative length");
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (parameters[i].name == parameters[j].name) {
        out.push_back("parameter '" + parameters[i].name + "' twice");
      }
    }
  }
  for (const AnimatorTransition& t : transitions) {
    // An empty `from` stands for any state, giving labels such as "transition (any) -> Jump".
    const std::string label = "transition " + (t.from.empty() ? std::string("(any)") : t.from) + " -> " + t.to;
    if (!t.from.empty() && FindState(t.from) == nullptr) out.push_back(label + ": unknown state '" + t.from + "'");
    if (FindState(t.to) == nullptr) out.push_back(label + ": unknown state '" + t.to + "'");
    // With nothing to wait for, such a transition would be ready to fire at every step.
    if (t.conditions.empty() && !t.exitTime) out.push_back(label + ": neither conditions nor an exit time");
    for (const AnimatorCondition& c : t.conditions) {
      const AnimatorParameter* p = FindParameter(c.parameter);
      if (p == nullptr) {
        out.push_back(label + ": unknown parameter '" + c.parameter + "'");
      } else if (!ModeFits(c.mode, p->type)) {
        out.push_back(label + ": the condition on '" + c.parameter + "' does not fit its type");
      }
    }
  }
  return out;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source) {
  const std::string prefix = "Animator controller \"" + std::string(source) + "\": ";
  // The false argument turns exceptions off; bad syntax comes back as a discarded value, tested
  // next.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogError(prefix + "not a JSON object");
    return nullptr;
  }
  Reader r;
  auto c = std::make_shared<AnimatorController>();
  c->name = r.String(doc, "name", "controller", false);
  c->defaultState = r.String(doc, "defaultState", "controller", false);
  if (const json* list = r.List(doc, "parameters", "controller")) {
    // The error test ends the loop at the first fault, and an earlier fault keeps it from
    // starting.
    for (size_t i = 0; i < list->size() && r.error.empty(); ++i) {
      const json& p = (*list)[i];
      const std::string where = "parameter " + std::to_string(i);
      if (!p.is_object()) {
        r.error = where + ": not an object";
        break;
      }
      AnimatorParameter param;
      param.name = r.String(p, "name", where, true);
      const std::string type = r.String(p, "type", where, true);
      const auto t = TypeOf(type);
      // A missing type was already recorded by String and also fails TypeOf; the test for an empty
      // error keeps that first, more exact message.
      if (!t && r.error.empty()) r.error = where + ": unknown type \"" + type + "\"";
      if (t) param.type = *t;
      if (const json* d = r.Member(p, "default", where, false)) {
        // Stored as a float like the other values, so true becomes 1. An absent default leaves the
        // parameter's initial value.
        if (d->is_boolean()) param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
        else if (d->is_number()) param.defaultValue = d->get<float>();
        else if (r.error.empty()) r.error = where + ": \"default\" is not a number or true/false";
      }
      // A faulty entry may be added too, but the whole controller is dropped at the end when an
      // error is set.
      c->parameters.push_back(std::move(param));
    }
  }
  if (const json* list = r.List(doc, "states", "controller")) {
    for (size_t i = 0; i < list->size() && r.error.empty(); ++i) {
      const json& s = (*list)[i];
      const std::string where = "state " + std::to_string(i);
      if (!s.is_object()) {
        r.error = where + ": not an object";
        break;
      }
      AnimatorState state;
      state.name = r.String(s, "name", where, true);
      state.clip.name = r.String(s, "clip", where, false);
      // A state without a clip name uses its own name for the clip.
      if (state.clip.name.empty()) state.clip.name = state.name;
      // The 0 only fills in after a fault has been recorded, since the length is required. A
      // negative length passes here and is caught by Problems.
      state.clip.length = r.Number(s, "length", where, true).value_or(0.0f);
      state.speed = r.Number(s, "speed", where, false).value_or(1.0f);
      // An absent "loop" leaves the clip playing once.
      if (const json* loop = r.Member(s, "loop", where, false)) {
        if (!loop->is_boolean()) {
          if (r.error.empty()) r.error = where + ": \"loop\" is not true/false";
        } else if (loop->get<bool>()) {
          state.clip.wrap = AnimationWrap::Loop;
        }
      }
      c->states.push_back(std::move(state));
    }
  }
  if (const json* list = r.List(doc, "transitions", "controller")) {
    for (size_t i = 0; i < list->size() && r.error.empty(); ++i) {
      const json& t = (*list)[i];
      const std::string where = "transition " + std::to_string(i);
      if (!t.is_object()) {
        r.error = where + ": not an object";
        break;
      }
      AnimatorTransition tr;
      // Leaving "from" out makes this a transition from any state.
      tr.from = r.String(t, "from", where, false);
      tr.to = r.String(t, "to", where, true);
      // Stays unset when absent, which differs from 0: Problems accepts a transition without
      // conditions only if it has an exit time.
      tr.exitTime = r.Number(t, "exitTime", where, false);
      if (const json* conds = r.List(t, "conditions", where)) {
        for (size_t k = 0; k < conds->size() && r.error.empty(); ++k) {
          const json& cj = (*conds)[k];
          const std::string cw = where + " condition " + std::to_string(k);
          if (!cj.is_object()) {
            r.error = cw + ": not an object";
            break;
          }
          AnimatorCondition cond;
          cond.parameter = r.String(cj, "parameter", cw, true);
          const std::string mode = r.String(cj, "mode", cw, true);
          const auto m = ModeOf(mode);
          if (!m && r.error.empty()) r.error = cw + ": unknown mode \"" + mode + "\"";
          if (m) cond.mode = *m;
          // If and IfNot do not use the threshold; for the comparing modes, leaving it out means
          // comparing with 0.
          cond.threshold = r.Number(cj, "threshold", cw, false).value_or(0.0f);
          tr.conditions.push_back(std::move(cond));
        }
      }
      c->transitions.push_back(std::move(tr));
    }
  }
  // Must come before Problems, which would otherwise judge a half-read graph and report misleading
  // faults.
  if (!r.error.empty()) {
    Debug::LogError(prefix + r.error);
    return nullptr;
  }
  const std::vector<std::string> problems = c->Problems();
  if (!problems.empty()) {
    // Only the first problem is logged, so mending a file may bring up the next one.
    Debug::LogError(prefix + problems.front());
    return nullptr;
  }
  return c;
}

// Null when there is no text or Parse rejects it. The path also serves as the source name in
// Parse's messages.
std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view path) {
  const auto text = Resources::LoadText(path);
  if (!text) return nullptr;
  return Parse(*text, path);
}

}  // namespace engine
