// Draws a dialog's show and hide animations: it follows the state its animator is in and fades
// the whole dialog and pops its panel accordingly, so the animator's clip lengths time what the
// player sees. With the animator switched off the dialog stays fully shown.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

class DialogMotion : public engine::Component {
 public:
  // The animator states it follows.
  static constexpr const char* kHidden = "Hidden";
  static constexpr const char* kShow = "Show";
  static constexpr const char* kShown = "Shown";
  static constexpr const char* kHide = "Hide";
  // The panel's scale at the hidden end of both animations.
  static constexpr float kHiddenScale = 0.7f;

  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::CanvasGroup> group;
  engine::Handle<engine::RectTransform> panel;

  // Alpha and panel scale for the animator's state now.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
};

}  // namespace game
