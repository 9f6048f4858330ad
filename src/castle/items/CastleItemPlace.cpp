// Reading the castle's layout.
#include "castle/items/CastleItemPlace.h"

#include "core/config/JsonAsset.h"

namespace game {

std::optional<std::vector<CastleItemPlace>> CastleItemPlace::Load() {
  return JsonAsset::LoadRecords<CastleItemPlace>(Path);
}

}  // namespace game
