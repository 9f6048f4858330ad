// A task row's spent-scroll indicator: each time it shows it rises from its place and fades.
#pragma once

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"

namespace game {

class DecreaseScroll : public engine::Component {
 public:
  static constexpr float kRiseY = 30.0f;
  static constexpr float kRiseSeconds = 1.0f;
  static constexpr float kFadeDelay = 0.5f;
  static constexpr float kFadeSeconds = 0.5f;

  engine::Vector3 startPosition{};

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine FadeLater();
  engine::Color textColor_ = engine::Color::white();
};

}  // namespace game
