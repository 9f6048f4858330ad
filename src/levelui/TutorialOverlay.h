// What the tutorial overlays share: their own canvas over the dialogs, drawn through the
// interface camera; the pointing arrow's bob; and a copy of the control they point at, kept
// over the real one so a press on it reaches the player's finger where the control is.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

class TutorialOverlay : public engine::Component {
 public:
  // Above the dialogs, below the scene curtain.
  static constexpr int kSortingOrder = 250;
  // The arrow bobs this far up and back.
  static constexpr float kArrowRise = 20.0f;
  static constexpr float kArrowSeconds = 0.5f;
  // The arrow's and the pointing hand's pictures.
  static constexpr const char* kArrowPicture = "Textures/Guide/arrow";
  static constexpr const char* kHandPicture = "Textures/Guide/hand";

  engine::Handle<engine::GameObject> arrow;
  engine::Vector3 arrowStartPosition{};

  // The overlay's root under the template's parent: a canvas of its own that fills the screen.
  static engine::RectTransform& Root(const std::string& name, engine::Transform& parent);
  // A dimmed screen that takes the presses outside the copy.
  static void Blocker(engine::RectTransform& root);
  // The copy of a control: a button that calls `press`, with the arrow pointing down at it.
  static engine::Button& Copy(engine::RectTransform& root, const std::string& name);
  static engine::GameObject& Arrow(engine::RectTransform& root);
  // The pointing hand (the guide's too): its position is the tip of its finger.
  static engine::RectTransform& Hand(engine::RectTransform& parent, float size);
  // The first descendant of `root` with that name, inactive ones included; null when none.
  static engine::RectTransform* FindRect(const engine::Transform& root, const std::string& name);

 protected:
  void Start() override;
  void LateUpdate() override;
  // The control the copy stands over; the overlay follows it while it slides.
  virtual engine::RectTransform* Target() { return nullptr; }
  // The copy kept over Target().
  virtual engine::Button* CopyButton() { return nullptr; }

 private:
  void FollowTarget();
};

}  // namespace game
