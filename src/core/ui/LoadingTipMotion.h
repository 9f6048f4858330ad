// Draws a loading tip's fade: while its "HideTip" clip plays the tip fades out with it; the
// switcher sets it opaque when it shows the tip.
#pragma once

#include "engine/animation/Animation.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class LoadingTipMotion : public engine::Component {
 public:
  engine::Handle<engine::Animation> animation;
  engine::Handle<engine::CanvasGroup> group;

  void Apply();

 protected:
  void LateUpdate() override { Apply(); }
};

}  // namespace game
