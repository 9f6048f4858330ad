// Reading the extra-moves offers.
#include "levelui/AddMovesConfig.h"

#include "core/config/JsonAsset.h"

namespace game {

void AddMovesConfig::Load() {
  std::optional<std::vector<AddMovesConfigData>> rows = JsonAsset::LoadRecords<AddMovesConfigData>(Path);
  // A failed read still stores an empty list, so after Load the optional is set and lookups find
  // no row.
  addMovesConfig = AddMovesConfigDataList{rows ? std::move(*rows) : std::vector<AddMovesConfigData>{}};
}

AddMovesConfigData AddMovesConfig::GetAddMovesData(int32_t id) {
  AddMovesConfigData found;
  if (!addMovesConfig) return found;
  for (const AddMovesConfigData& row : addMovesConfig->data) {
    // The loop runs on after a match, which is how the later duplicate wins.
    if (row.ID == id) found = row;
  }
  return found;
}

}  // namespace game
