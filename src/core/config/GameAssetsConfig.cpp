// The default avatars and frames and the maps by id.
#include "core/config/GameAssetsConfig.h"

namespace game {

namespace {

// Builds the default avatar and frame lists and turns either kind of list into a map by id.
GameAssetsConfig::AssetMap MapById(const std::vector<PremiumAsset>& assets) {
  GameAssetsConfig::AssetMap map;
  for (const PremiumAsset& asset : assets) {
    // Assigning to an id already present replaces its value but keeps its first place in the
    // ordered map.
    if (!asset.Id.empty()) map[asset.Id] = asset;
  }
  return map;
}

}  // namespace

std::vector<PremiumAsset> GameAssetsConfig::DefaultAvatars() {
  std::vector<PremiumAsset> avatars;
  for (int id = 0; id <= 15; ++id) {
    // Ids 0 to 4 cost 0, 5 to 11 cost 100, 12 costs 50 and 13 to 15 cost 12000.
    const int32_t price = id <= 4 ? 0 : id <= 11 ? 100 : id == 12 ? 50 : 12000;
    avatars.push_back({std::to_string(id), price, true});
  }
  return avatars;
}

std::vector<PremiumAsset> GameAssetsConfig::DefaultFrames() {
  return {{"0", 0, true}, {"1", 200, true}, {"2", 200, true}, {"3", 200, true}};
}

GameAssetsConfig::AssetMap GameAssetsConfig::GetAvatarMap() const { return MapById(Avatars); }
GameAssetsConfig::AssetMap GameAssetsConfig::GetFrameMap() const { return MapById(Frames); }

}  // namespace game
