// The dynamic-asset service: addresses of server-supplied pictures by key (such as the login
// icon). Until the game server layer is built a fetch has nothing to call and reports failure.
#pragma once

#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/SingletonComponent.h"
#include "core/events/GameEvent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class NakamaDynamicAssetHandler : public engine::Component, public SingletonComponent<NakamaDynamicAssetHandler, InstancePolicy::FirstWins> {
 public:
  using AssetMap = std::map<std::string, std::string>;

  static constexpr const char* kGetDynamicAssetsRpc = "get_dynamic_assets_rpc";

  // The service on "[NakamaDynamicAssetHandler]", kept across scene loads; made when missing.
  // Main thread only.
  static NakamaDynamicAssetHandler* Instance();

  // True once a fetch has succeeded.
  bool isLoaded = false;

  // Raised after a successful fetch with the map from key to address.
  GameEvent<const AssetMap&> OnAssetsLoaded;
  // Raised when a fetch fails: "NakamaManager is null", "Offline" or the server call's error.
  GameEvent<const std::string&> OnAssetsLoadFailed;

  // Never throws; false after a raised failure.
  std::shared_future<bool> FetchDynamicAssetsAsync();

  // The address under the key; nothing (with a warning) for an empty key, before the assets
  // are loaded, or for a missing key.
  std::optional<std::string> GetAssetUrl(std::string_view key) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_future<bool> Fail(const std::string& error);

  AssetMap assets_;
};

}  // namespace game
