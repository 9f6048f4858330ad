// The chest's stand-by effect: its skeleton's open and close animations and the pearl inside.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/objects/Transform.h"

namespace game {

class StandByTreasureItem : public engine::Component {
 public:
  static constexpr float kPearlGrowTime = 0.2f;
  static constexpr float kPearlHideTime = 0.27f;

  engine::Handle<engine::SkeletonAnimation> Ani;
  engine::Handle<engine::Transform> Peral;

  // The named animation on track 0.
  void Play(const std::string& name, bool isLoop);
  // The pearl grows from nothing over kPearlGrowTime.
  void ShowPearl();
  // The pearl goes once the chest has closed over it.
  void HidePearl();
  void PeralActive(bool flag);

  // The component on a chest effect, made with its skeleton and pearl when the effect has none.
  static StandByTreasureItem& On(engine::GameObject& effect);
};

}  // namespace game
