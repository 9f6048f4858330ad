// Draws one half of the stage curtain: it follows the clip its animation plays and slides the
// half over its side of the screen on "lianzi_off" and back off it on "lianzi_on", holding the
// end of the last clip.
#pragma once

#include <string>

#include "engine/animation/Animation.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CurtainMotion : public engine::Component {
 public:
  enum class Side { Left, Right };

  engine::Handle<engine::Animation> animation;
  engine::Handle<engine::RectTransform> half;
  Side side = Side::Left;

  // How far the half covers its side now: 0 open, 1 shut.
  float Closed() const;
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  std::string lastClip_;
};

}  // namespace game
