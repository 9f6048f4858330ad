// The game scene's manager.
#include "levelui/GameSceneManager.h"

#include <filesystem>

#include "core/AudioManager.h"
#include "core/DebugType.h"
#include "core/DebugUtils.h"
#include "core/GlobalVariables.h"
#include "core/SceneTransManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "levelui/GameSceneUIManager.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "net/Poster.h"
#include "online/services/NakamaDynamicAssetHandler.h"

namespace game {

namespace {

constexpr int kHttpWorkers = 1;

}  // namespace

GameSceneManager::GameSceneManager() = default;
GameSceneManager::~GameSceneManager() = default;

std::optional<std::string> GameSceneManager::PickBackground(const BackgroundSources& sources) {
  if (sources.tournament) {
    if (!sources.tournamentBackground.empty()) return sources.tournamentBackground;
    if (!sources.metadataBackground.empty()) return sources.metadataBackground;
  }
  if (sources.dynamicAsset && !sources.dynamicAsset->empty()) return sources.dynamicAsset;
  return std::nullopt;
}

void GameSceneManager::Awake() {
  instance = this;
  if (SceneTransManager* scenes = SceneTransManager::Instance()) scenes->currentSceneManager = this;
}

void GameSceneManager::Start() {
  BaseSceneManager::Start();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioMusic("music_game");
  LoadGameBackground();
}

void GameSceneManager::LoadGameBackground() {
  engine::Image* target = _background.get();
  if (target == nullptr) return;
  BackgroundSources sources;
  // The server's game data carries no tournament pictures yet; the dynamic asset is tried then.
  sources.tournament = GlobalVariables::CurrentGameMode == GameMode::Tournament;
  NakamaDynamicAssetHandler* assets = NakamaDynamicAssetHandler::Instance();
  if (assets != nullptr && assets->isLoaded) sources.dynamicAsset = assets->GetAssetUrl(kBackgroundAssetKey);
  const std::optional<std::string> url = PickBackground(sources);
  if (!url) return;
  if (!images_) {
    http_ = std::make_unique<net::HttpClient>(net::MainThreadPoster(), kHttpWorkers);
    images_ = std::make_unique<net::ImageLoader>(
        *http_, std::filesystem::path(engine::Application::persistentDataPath()) / "ImageCache");
  }
  const std::filesystem::path cached = images_->CachePathFor(*url);
  images_->Load(*url, net::CacheMode::UseCache, {},
                [image = engine::Handle<engine::Image>(target), cached](const net::ImageResult& result) {
                  if (!result.Ok()) {
                    DebugUtils::LogError(DebugType::NetWork, "Game background not loaded: " + result.error);
                    return;
                  }
                  if (engine::Image* picture = image.get()) picture->SetSprite(engine::SpriteRef{kBackgroundAssetKey, cached});
                });
}

void GameSceneManager::OnDisable() {
  // Leaving the scene: the display goes with it rather than only hiding.
  if (GameSceneUIManager* display = GameSceneUIManager::Instance()) display->TearDownScreen();
}

void GameSceneManager::OnApplicationQuit() { BaseSceneManager::OnApplicationQuit(); }

}  // namespace game
