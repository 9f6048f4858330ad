// The scenes of the game, registered with the engine in one place.
#pragma once

namespace gildmere {

class GameScenes {
 public:
  // The scene the game starts in.
  static constexpr const char* kStartScene = "StartScene";
  // Filled by the castle and level screens; the start menu lets one of them in.
  static constexpr const char* kCastleScene = "CastleScene";
  static constexpr const char* kGameScene = "GameScene";

  // Registers every scene builder of the game: every member of SceneType and the start scene.
  static void Register();
};

}  // namespace gildmere
