// The castle scene's objects, built in code: the castle world (CastleLand), the display with
// its counters, play button and side buttons (each with the "EndPos" it slides out to), the
// castle mask, the cinema bars, and the scene manager, which wakes after the display. Laid out
// for a 1080 x 1920 portrait screen; other screens scale it to fit.
#pragma once

namespace engine {
class Scene;
}

namespace game {

class CastleSceneLayout {
 public:
  static void Build(engine::Scene& scene);
};

}  // namespace game
