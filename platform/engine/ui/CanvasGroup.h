// Alpha, interaction and hit-testing for a whole branch of interface. The settings of groups
// above multiply in (alpha) or combine (a false anywhere wins) up to a group that ignores its
// parent groups.
#pragma once

#include "engine/objects/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  // Clamped into 0..1.
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // What the enabled groups at and above an object allow.
  static float AlphaAt(const GameObject& go);
  static bool InteractableAt(const GameObject& go);
  // Also stops at a canvas that overrides its sorting, as hit tests do.
  static bool BlocksRaycastsAt(const GameObject& go);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
