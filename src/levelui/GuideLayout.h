// The guide's objects in the game scene: the mask and its overlay, the hand, the speech box with
// the character, the pointers and tip pictures, and the obstacle introduction panels.
#pragma once

namespace engine {
class RectTransform;
}

namespace game {

class Guide;

class GuideLayout {
 public:
  // The introduction panel templates ("Effect/Eff/UI/eff_ui_6gongge_" + name).
  static void RegisterTemplates();
  // Builds the guide over the display on the game scene's canvas; its fields are filled before
  // it starts.
  static Guide& Build(engine::RectTransform& screen);
};

}  // namespace game
