// The game scene, built in code: the camera, the board's frame-loop parts, the level controller
// with its board parent, and the heads-up display laid out for a 1080 x 1920 portrait screen.
#pragma once

namespace engine {
class Scene;
}

namespace game {

class GameSceneLayout {
 public:
  // The board, piece, effect, counter and dialog templates of the level; the effect pools and
  // picture tables (GeneralConfig::Load).
  static void RegisterTemplates();
  static void Build(engine::Scene& scene);
};

}  // namespace game
