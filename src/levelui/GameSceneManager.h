// The game scene's manager: the level music, the background picture the server may supply, and
// the removal of the scene's display when the scene goes away.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/app/SingletonComponent.h"
#include "dialogs/BaseSceneManager.h"
#include "engine/objects/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class RemotePicture;

class GameSceneManager : public BaseSceneManager, public SingletonComponent<GameSceneManager> {
 public:
  // The dynamic asset that replaces the background in normal levels.
  static constexpr const char* kBackgroundAssetKey = "game_backGround";

  static GameSceneManager* Instance() { return Current(); }

  // Where a background address can come from, in the order they are tried.
  struct BackgroundSources {
    bool tournament = false;
    std::string tournamentBackground;
    std::string metadataBackground;
    // The dynamic-asset address; none when the service is absent or has not loaded.
    std::optional<std::string> dynamicAsset;
  };
  // The tournament's own picture, then its metadata's (tournament levels only), then the
  // dynamic asset; none when every source is empty.
  static std::optional<std::string> PickBackground(const BackgroundSources& sources);

  // The scene's own backdrop, which a downloaded background replaces; may be empty, then
  // nothing is loaded.
  engine::Handle<engine::SpriteRenderer> _background;

  // Picks the address and loads it into _background through the image loader's cache.
  void LoadGameBackground();

  GameSceneManager();
  ~GameSceneManager() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

 private:
  std::unique_ptr<RemotePicture> pictures_;
};

}  // namespace game
