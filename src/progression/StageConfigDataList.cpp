// Reading the stage table.
#include "progression/StageConfigDataList.h"

#include "core/config/JsonAsset.h"

namespace game {

// Reads the stage table's rows through JsonAsset and hands them over by move; a failed read is
// passed on as an empty optional.
std::optional<StageConfigDataList> StageConfigDataList::Load() {
  std::optional<std::vector<StageConfigData>> rows = JsonAsset::LoadRecords<StageConfigData>(Path);
  if (!rows) return std::nullopt;
  return StageConfigDataList{std::move(*rows)};
}

}  // namespace game
