// The castle items' motion script: steps split by ";", commands that start together split by
// "|": S(x,y,z)t scale, M(x,y,z)t move, R(x,y,z)t rotate, Dt pause. Three players run it: the
// sequential one on one object (ends with the end report), the per-part one on each part of
// an item, and the step timer that paces an item while its parts play.
//
//   StartCoroutine(ItemAnimScript::Sequential(&transform(), "M(0,1,0)2|D1", pos, scale,
//                                             ItemAnimScript::ScaleMode::OfReference, report));
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

struct ItemAnimCommand {
  // 'S', 'M', 'R', 'D'; 0 for a command that does nothing (unknown letter or malformed).
  char kind = 0;
  engine::Vector3 value;
  float duration = 0;

  friend bool operator==(const ItemAnimCommand&, const ItemAnimCommand&) = default;
};

using ItemAnimStep = std::vector<ItemAnimCommand>;

class ItemAnimScript {
 public:
  // "S" scales to the reference scale times the values, or to the values themselves.
  enum class ScaleMode { OfReference, Itself };

  // The non-empty steps, each with its non-empty commands in order.
  static std::vector<ItemAnimStep> Parse(std::string_view script);
  // One command; a malformed one is logged and does nothing.
  static ItemAnimCommand ParseCommand(std::string_view text);
  // How long the step timer waits for a step: its longest S/M/R plus all its pauses.
  static float StepTimerTime(const ItemAnimStep& step);

  static engine::Routine Sequential(engine::Handle<engine::Transform> target, std::string script,
                                    engine::Vector3 referencePosition, engine::Vector3 referenceScale,
                                    ScaleMode mode, std::function<void()> onEnd);
  // References are taken one frame in; with stepWait set, each step waits that instead of its
  // commands' longest duration.
  static engine::Routine PerPart(engine::Handle<engine::Transform> part, std::string script,
                                 std::optional<float> stepWait);
  static engine::Routine StepTimer(std::string script, std::function<void()> startParts,
                                   std::function<void()> onEnd);

 private:
  static void StartTween(engine::Transform& target, const ItemAnimCommand& command,
                         engine::Vector3 referencePosition, engine::Vector3 referenceScale,
                         ScaleMode mode);
};

}  // namespace game
