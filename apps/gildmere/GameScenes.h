// The scenes of the game, registered with the engine in one place.
#pragma once

namespace gildmere {

class GameScenes {
 public:
  // The scene the game starts in.
  static constexpr const char* kStartScene = "StartScene";

  // Registers every scene builder of the game.
  static void Register();
};

}  // namespace gildmere
