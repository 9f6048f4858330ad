// The purchasable avatars and frames of the server's game data; server entries follow the
// defaults, and a later entry of an id wins in the maps.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "core/config/JsonField.h"
#include "core/record/PremiumAsset.h"

namespace game {

struct GameAssetsConfig {
  std::vector<PremiumAsset> Avatars = DefaultAvatars();
  std::vector<PremiumAsset> Frames = DefaultFrames();

  using AssetMap = nlohmann::ordered_map<std::string, PremiumAsset>;
  // New maps by id; entries without an id are skipped.
  AssetMap GetAvatarMap() const;
  AssetMap GetFrameMap() const;

  static std::vector<PremiumAsset> DefaultAvatars();
  static std::vector<PremiumAsset> DefaultFrames();

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("Avatars", &GameAssetsConfig::Avatars, JsonRead::Append),
                           JsonField("Frames", &GameAssetsConfig::Frames, JsonRead::Append));
  }
  bool operator==(const GameAssetsConfig&) const = default;
};

}  // namespace game
