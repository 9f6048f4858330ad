// The game scene's manager.
#include "levelui/GameSceneManager.h"

#include "core/assets/AudioManager.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/app/GlobalVariables.h"
#include "core/config/GeneralConfig.h"
#include "core/ui/RemotePicture.h"
#include "core/app/SceneTransManager.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "levelui/GameSceneUIManager.h"
#include "online/services/NakamaDynamicAssetHandler.h"

namespace game {

// Runs the game scene's surroundings: it announces itself as the current scene manager, starts the
// music, chooses a background and takes the display down on leaving. LoadGameBackground gathers
// the possible addresses, PickBackground chooses one without touching any outside state, and
// RemotePicture puts the result on the backdrop. With no address the scene keeps the picture it
// was built with.
GameSceneManager::GameSceneManager() = default;
// Defined here because the header only forward-declares RemotePicture, and the unique_ptr needs
// the complete type to delete it.
GameSceneManager::~GameSceneManager() = default;

std::optional<std::string> GameSceneManager::PickBackground(const BackgroundSources& sources) {
  if (sources.tournament) {
    if (!sources.tournamentBackground.empty()) return sources.tournamentBackground;
    if (!sources.metadataBackground.empty()) return sources.metadataBackground;
  }
  // Also reached by a tournament whose two addresses are both empty. Outside tournaments those two
  // are ignored even when filled.
  if (sources.dynamicAsset && !sources.dynamicAsset->empty()) return sources.dynamicAsset;
  return std::nullopt;
}

void GameSceneManager::Awake() {
  ClaimInstance();
  if (SceneTransManager* scenes = SceneTransManager::Instance()) scenes->currentSceneManager = this;
}

// The scene builder sets _background after adding this component, so the handle is still empty in
// Awake. Loading has to wait until Start.
void GameSceneManager::Start() {
  BaseSceneManager::Start();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioMusic("music_game");
  LoadGameBackground();
}

void GameSceneManager::LoadGameBackground() {
  engine::SpriteRenderer* target = _background.get();
  if (target == nullptr) return;
  BackgroundSources sources;
  sources.tournament = GlobalVariables::CurrentGameMode == GameMode::Tournament;
  if (const Config* config = GeneralConfig::GameConfig.get(); config != nullptr && config->Tournament) {
    sources.tournamentBackground = config->Tournament->game_scene_background;
    if (config->Tournament->metadata) sources.metadataBackground = config->Tournament->metadata->game_scene_background;
  }
  NakamaDynamicAssetHandler* assets = NakamaDynamicAssetHandler::Instance();
  if (assets != nullptr && assets->isLoaded) sources.dynamicAsset = assets->GetAssetUrl(kBackgroundAssetKey);
  const std::optional<std::string> url = PickBackground(sources);
  if (!url) return;
  // Created on first need and kept as a member, so a later call reuses the same loader.
  if (!pictures_) pictures_ = std::make_unique<RemotePicture>();
  pictures_->Load(*target, *url, kBackgroundAssetKey, [](const std::string& error) {
    if (!error.empty()) DebugUtils::LogError(DebugType::NetWork, "Game background not loaded: " + error);
  });
}

void GameSceneManager::OnDisable() {
  // Leaving the scene: the display goes with it rather than only hiding.
  if (GameSceneUIManager* display = GameSceneUIManager::Instance()) display->TearDownScreen();
}

void GameSceneManager::OnApplicationQuit() { BaseSceneManager::OnApplicationQuit(); }

}  // namespace game
