// The combo badge of the level-start and quit-level dialogs: shown while the combo activity runs
// with a combo level above 0, and while it appears no dialog takes a press for 0.3 s.
#pragma once

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class ComboBadge {
 public:
  static constexpr float kMaskSeconds = 0.3f;

  // Hides the badge, or shows it with the picture of the current combo level on `icon` and
  // masks the dialogs; a normal update item lifts the mask once more than 0.3 s have passed.
  static void Show(engine::GameObject* badge, engine::Image* icon);
};

}  // namespace game
