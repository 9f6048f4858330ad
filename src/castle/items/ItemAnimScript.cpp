// Reading and playing the item motion script.
#include "castle/items/ItemAnimScript.h"

#include <algorithm>
#include <charconv>

#include "engine/system/Debug.h"
#include "engine/loop/Waits.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Turns a motion script into steps of commands and plays them as tweens on transforms. Parse cuts
// the text at ';' and '|' with Split, which drops empty pieces, and ParseCommand reads each piece;
// one it can't use gets kind 0, which the players skip. The three players are coroutines that let
// a frame pass before parsing. StartTween launches a tween without waiting for it, so the pace
// comes from the players' own waits. StepTimerTime gives StepTimer the step length that PerPart
// takes when no stepWait is set.
std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t at = text.find(by, from);
    const std::size_t end = at == std::string_view::npos ? text.size() : at;
    if (end > from) out.push_back(text.substr(from, end - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return out;
}

// A decimal number; blanks around it are allowed, as the original's number reader allowed them.
std::optional<float> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus, so "+2" has to become "2" first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover text fails as well: "2s" is refused instead of being read as 2.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The default command has kind 0, so the other commands of the step still play.
ItemAnimCommand Malformed(std::string_view text, const char* why) {
  engine::Debug::LogError("item animation: command \"" + std::string(text) + "\" " + why + "; it does nothing");
  return {};
}

}  // namespace

ItemAnimCommand ItemAnimScript::ParseCommand(std::string_view text) {
  if (text.empty()) return {};
  const char kind = text.front();
  if (kind == 'D') {
    const auto t = Number(text.substr(1));
    if (!t) return Malformed(text, "has no duration");
    return {kind, {}, *t};
  }
  // An unknown letter is dropped without a log, unlike the malformed cases. Case matters, and a
  // blank before the letter is itself taken as the letter.
  if (kind != 'S' && kind != 'M' && kind != 'R') return {};
  const std::size_t open = text.find('(');
  const std::size_t close = open == std::string_view::npos ? open : text.find(')', open);
  if (close == std::string_view::npos) return Malformed(text, "has no bracketed values");
  // Empty pieces vanish in Split, so "S(1,,2)1" has two values and is refused; values after the
  // third are ignored.
  const std::vector<std::string_view> pieces = Split(text.substr(open + 1, close - open - 1), ',');
  if (pieces.size() < 3) return Malformed(text, "has fewer than three values");
  float v[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const auto n = Number(pieces[i]);
    if (!n) return Malformed(text, "has a value that is not a number");
    v[i] = *n;
  }
  std::string_view rest = text.substr(close + 1);
  // A further ')' ends the duration: "M(0,1,0)2)" still gives 2.
  if (const std::size_t second = rest.find(')'); second != std::string_view::npos) rest = rest.substr(0, second);
  const auto t = Number(rest);
  if (!t) return Malformed(text, "has no duration");
  return {kind, {v[0], v[1], v[2]}, *t};
}

std::vector<ItemAnimStep> ItemAnimScript::Parse(std::string_view script) {
  std::vector<ItemAnimStep> steps;
  for (std::string_view stepText : Split(script, ';')) {
    ItemAnimStep step;
    for (std::string_view command : Split(stepText, '|')) step.push_back(ParseCommand(command));
    steps.push_back(std::move(step));
  }
  return steps;
}

// Tweens overlap, so the longest counts once, while pauses add up: "M(0,1,0)2|D1|S(2,2,2)3" gives
// 3 + 1 = 4.
float ItemAnimScript::StepTimerTime(const ItemAnimStep& step) {
  float longest = 0;
  float pauses = 0;
  for (const ItemAnimCommand& c : step) {
    if (c.kind == 'D') {
      pauses += c.duration;
    } else if (c.kind != 0) {
      longest = std::max(longest, c.duration);
    }
  }
  return longest + pauses;
}

void ItemAnimScript::StartTween(engine::Transform& target, const ItemAnimCommand& command,
                                engine::Vector3 referencePosition, engine::Vector3 referenceScale,
                                ScaleMode mode) {
  const engine::Vector3 v = command.value;
  switch (command.kind) {
    case 'S': {
      // With OfReference, a reference scale of (2,2,2) and the values (1.5,1,1) end at (3,2,2).
      const engine::Vector3 end =
          mode == ScaleMode::Itself
              ? v
              : engine::Vector3{v.x * referenceScale.x, v.y * referenceScale.y, v.z * referenceScale.z};
      tween::DOScale(target, end, command.duration);
      break;
    }
    case 'M':
      // Measured from the fixed reference, so moves don't accumulate: "M(0,1,0)1;M(0,2,0)1" ends 2
      // above it, not 3.
      tween::DOMove(target, referencePosition + v, command.duration);
      break;
    case 'R':
      tween::DORotate(target, v, command.duration);
      break;
    default:
      break;
  }
}

// The script is taken by value because it is parsed after the first suspension, when the caller's
// string may be gone.
engine::Routine ItemAnimScript::Sequential(engine::Handle<engine::Transform> target, std::string script,
                                           engine::Vector3 referencePosition, engine::Vector3 referenceScale,
                                           ScaleMode mode, std::function<void()> onEnd) {
  co_await engine::NextFrame{};
  const std::vector<ItemAnimStep> steps = Parse(script);
  for (const ItemAnimStep& step : steps) {
    float maxWaitTime = 0;
    for (const ItemAnimCommand& command : step) {
      if (command.kind == 'D') {
        // A pause longer than the running longest lengthens the step by itself.
        if (command.duration > maxWaitTime) maxWaitTime += command.duration;
        co_await engine::WaitForSeconds{command.duration};
      } else if (command.kind != 0) {
        maxWaitTime = std::max(maxWaitTime, command.duration);
        // Fetched anew for each command, since the object may be destroyed during a wait. The
        // remaining waits then still run and onEnd is still called.
        if (engine::Transform* t = target.get()) StartTween(*t, command, referencePosition, referenceScale, mode);
      }
    }
    // This comes on top of the pauses already waited out in the loop: "M(0,1,0)2|D1" takes 1 + 2 =
    // 3 seconds, but with D3 the wait here grows to 5 and the step takes 3 + 5 = 8.
    co_await engine::WaitForSeconds{maxWaitTime};
  }
  if (onEnd) onEnd();
}

engine::Routine ItemAnimScript::PerPart(engine::Handle<engine::Transform> part, std::string script,
                                        std::optional<float> stepWait) {
  co_await engine::NextFrame{};
  if (part.get() == nullptr) co_return;
  // Read once and kept for the whole script, so a later step does not build on where an earlier
  // one left the part.
  const engine::Vector3 position = part->position();
  const engine::Vector3 scale = part->localScale();
  const std::vector<ItemAnimStep> steps = Parse(script);
  for (const ItemAnimStep& step : steps) {
    float maxWaitTime = 0;
    for (const ItemAnimCommand& command : step) {
      if (command.kind == 'D') {
        co_await engine::WaitForSeconds{command.duration};
      } else if (command.kind != 0) {
        maxWaitTime = std::max(maxWaitTime, command.duration);
        if (engine::Transform* t = part.get()) StartTween(*t, command, position, scale, ScaleMode::OfReference);
      }
    }
    // stepWait replaces this closing wait alone; pauses inside the step are still waited for in
    // full.
    co_await engine::WaitForSeconds{stepWait.value_or(maxWaitTime)};
  }
}

engine::Routine ItemAnimScript::StepTimer(std::string script, std::function<void()> startParts,
                                          std::function<void()> onEnd) {
  co_await engine::NextFrame{};
  // Called before the first timed wait, so that the parts play alongside the timer and not after
  // it.
  if (startParts) startParts();
  const std::vector<ItemAnimStep> steps = Parse(script);
  for (const ItemAnimStep& step : steps) co_await engine::WaitForSeconds{StepTimerTime(step)};
  if (onEnd) onEnd();
}

}  // namespace game
