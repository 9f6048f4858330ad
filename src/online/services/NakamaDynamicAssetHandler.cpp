// The dynamic-asset service.
#include "online/services/NakamaDynamicAssetHandler.h"

#include "core/log/DebugUtils.h"
#include "engine/objects/GameObject.h"
#include "online/core/NakamaManager.h"

namespace game {

namespace {

// Keeps a map from asset key to address and answers lookups from it. A fetch finishes before it
// returns: it either raises the failure event or empties the map, marks it loaded and raises the
// loaded event, then hands back a completed future. Listeners must therefore be attached before
// the fetch is called.
constexpr const char* kTag = "[NakamaDynamicAssetHandler] ";

std::shared_future<bool> Answer(bool value) {
  std::promise<bool> promise;
  promise.set_value(value);
  return promise.get_future().share();
}

}  // namespace

NakamaDynamicAssetHandler* NakamaDynamicAssetHandler::Instance() { return &CurrentOrCreate("[NakamaDynamicAssetHandler]"); }

void NakamaDynamicAssetHandler::Awake() {
  ClaimInstance();
}

void NakamaDynamicAssetHandler::OnDestroy() {
  ReleaseInstance();
}

// Leaves assets_ and isLoaded alone, so a failed fetch does not undo an earlier successful one.
std::shared_future<bool> NakamaDynamicAssetHandler::Fail(const std::string& error) {
  OnAssetsLoadFailed.Invoke(error);
  return Answer(false);
}

std::shared_future<bool> NakamaDynamicAssetHandler::FetchDynamicAssetsAsync() {
  NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr) return Fail("NakamaManager is null");
  if (!manager->IsOnline()) return Fail("Offline");
  // The server call comes with the game server layer; until then the server is taken to offer
  // no dynamic assets (one warning, not an error of every online start).
  DebugUtils::LogWarning(DebugType::NetWork, std::string(kTag) + kGetDynamicAssetsRpc +
                                                 ": not asked in this build; no dynamic assets");
  assets_.clear();
  // Set before the event, so a listener that calls GetAssetUrl is not turned away as "not loaded
  // yet".
  isLoaded = true;
  OnAssetsLoaded.Invoke(assets_);
  return Answer(true);
}

std::optional<std::string> NakamaDynamicAssetHandler::GetAssetUrl(std::string_view key) const {
  if (key.empty()) {
    DebugUtils::LogWarning(DebugType::NetWork, std::string(kTag) + "empty asset key");
    return std::nullopt;
  }
  if (!isLoaded) {
    DebugUtils::LogWarning(DebugType::NetWork, std::string(kTag) + "assets not loaded yet");
    return std::nullopt;
  }
  // The map's default ordering has no lookup by string_view, so the key is copied into a string.
  const auto found = assets_.find(std::string(key));
  if (found == assets_.end()) {
    DebugUtils::LogWarning(DebugType::NetWork, std::string(kTag) + "no asset under " + std::string(key));
    return std::nullopt;
  }
  return found->second;
}

}  // namespace game
