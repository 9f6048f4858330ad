// The boot object: what follows the server sign-in (dynamic assets, the login icon) and a
// failed one.
#include "startup/InitGame/InitGame.h"

#include "core/log/DebugUtils.h"
#include "core/types/DialogType.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/ui/Image.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaDynamicAssetHandler.h"
#include "startup/InitGame/InitGameShared.h"

namespace game {

using namespace boot;

// --- Sign-in ----------------------------------------------------------------------------------

void InitGame::OnAuthenticationSuccess() {
  // Without a handler just the icon is skipped; the version check at the end still runs.
  if (NakamaDynamicAssetHandler* assets = NakamaDynamicAssetHandler::Instance()) {
    if (assets->isLoaded) {
      ShowLoginIcon();
    } else {
      // Drops the registrations of an earlier sign-in. Otherwise the new tokens would overwrite
      // the old ones, and those handlers could no longer be removed.
      RemoveDynamicAssetHandlers();
      // The tokens belong to this handler, so it is remembered and RemoveDynamicAssetHandlers goes
      // back to the same object.
      assetService_ = assets;
      const engine::Handle<InitGame> self(this);
      assetsLoadedToken_ = assets->OnAssetsLoaded.Add([self](const NakamaDynamicAssetHandler::AssetMap& map) {
        if (self) self->OnDynamicAssetsLoaded(map);
      });
      assetsFailedToken_ = assets->OnAssetsLoadFailed.Add([self](const std::string& error) {
        if (self) self->OnDynamicAssetsLoadFailed(error);
      });
      // The fetch starts after both handlers are in place, so its result cannot be missed. When
      // offline nothing is fetched, and the handlers stay registered for a load started elsewhere.
      NakamaManager* manager = NakamaManager::instance();
      if (manager != nullptr && manager->IsOnline()) assets->FetchDynamicAssetsAsync();
    }
  }
  // Independent of the icon: it does not wait for the assets.
  StartCoroutine(CheckAppVersionOnServer());
}

// The map goes unused, because ShowLoginIcon asks the asset handler for the address itself. Both
// handlers come off first, so each registration serves one result.
void InitGame::OnDynamicAssetsLoaded(const std::map<std::string, std::string>&) {
  RemoveDynamicAssetHandlers();
  ShowLoginIcon();
}

void InitGame::OnDynamicAssetsLoadFailed(const std::string& error) {
  DebugUtils::LogError(DebugType::Other, "Failed to load dynamic assets for login icon: " + error);
  RemoveDynamicAssetHandlers();
}

// Also valid with nothing registered: an empty handle skips the removal, and the tokens are simply
// set to 0 again.
void InitGame::RemoveDynamicAssetHandlers() {
  if (NakamaDynamicAssetHandler* assets = assetService_.get()) {
    assets->OnAssetsLoaded.Remove(assetsLoadedToken_);
    assets->OnAssetsLoadFailed.Remove(assetsFailedToken_);
  }
  assetService_.reset();
  assetsLoadedToken_ = 0;
  assetsFailedToken_ = 0;
}

// Creates the client on first use; requests, bundle downloads and the image loader then share it
// and its two workers. Results come back through the main thread poster.
net::HttpClient& InitGame::Http() {
  if (!http_) http_ = std::make_unique<net::HttpClient>(net::MainThreadPoster(), kHttpWorkers);
  return *http_;
}

void InitGame::ShowLoginIcon() {
  NakamaDynamicAssetHandler* assets = NakamaDynamicAssetHandler::Instance();
  const std::optional<std::string> url = assets != nullptr ? assets->GetAssetUrl(kLoginIconKey) : std::nullopt;
  // The icon stays as it is when there is no handler, no address, an empty address or no image to
  // fill.
  if (!url || url->empty() || _loginIconList.empty()) return;
  if (!imageLoader_) {
    imageLoader_ = std::make_unique<net::ImageLoader>(
        Http(), std::filesystem::path(engine::Application::persistentDataPath()) / "ImageCache");
  }
  // Worked out once from the address, since all images show the same file.
  const std::filesystem::path cached = imageLoader_->CachePathFor(*url);
  for (const engine::Handle<engine::Image>& image : _loginIconList) {
    if (!image) continue;
    // Captures the image handle rather than this object. The image may be gone by the time the
    // load ends, so the handle is resolved again before the sprite is set.
    imageLoader_->Load(*url, net::CacheMode::UseCache, {}, [image, cached](const net::ImageResult& result) {
      if (!result.Ok()) {
        DebugUtils::LogError(DebugType::NetWork, "Login icon not loaded: " + result.error);
        return;
      }
      if (engine::Image* target = image.get()) target->SetSprite(engine::SpriteRef{kLoginIconKey, cached});
    });
  }
}

void InitGame::OnFailedAuthentication(const std::string& errorMessage) {
  // A ban shows no dialog from here. Messages other than the two compared below are also passed
  // over in silence.
  if (NakamaManager::IsBanError(errorMessage)) return;
  if (errorMessage == "user_not_allowed") {
    ShowDialogNoArgument(DialogType::LostNetworkDlg);
  } else if (errorMessage == "update_required") {
    ShowDialogNoArgument(DialogType::ForceUpdateDlg);
  }
}

// Shows the dialog without creating it first, unlike CreateAndShowDialog.
void InitGame::ShowDialogNoArgument(DialogType type) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->ShowDialog(type, {}, DialogType::None);
  } else {
    DebugUtils::LogError(DebugType::UI, "No dialog manager to show " + DialogTypeName(type));
  }
}

}  // namespace game
