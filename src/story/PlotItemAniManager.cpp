// The castle item's part of a story.
#include "story/PlotItemAniManager.h"

#include "core/JsonAsset.h"
#include "engine/Resources.h"

namespace game {

void PlotItemAniManager::Awake() {
  instance = this;
  if (!engine::Resources::Exists(ItemAniConfigPath)) return;
  if (auto rows = JsonAsset::LoadRecords<ItemAniConfigData>(ItemAniConfigPath)) itemAniConfig = std::move(*rows);
}

void PlotItemAniManager::StartItemAnimAction(const CDBuildConfig& buildConfig, int32_t currStep) {
  (void)buildConfig;
  BeginStep(currStep);
  FinishStepNextFrame();
}

std::optional<ItemIndex> PlotItemAniManager::GetAnimItemInfo(std::string_view itemAniID) const {
  std::optional<ItemIndex> found;
  for (const ItemAniConfigData& row : itemAniConfig) {
    if (row.Key == itemAniID) found = ItemIndex{row.RoomID, row.ItemID};
  }
  return found;
}

std::string PlotItemAniManager::GetItemNameWithID(int32_t roomID, int32_t itemID) const {
  for (const ItemAniConfigData& row : itemAniConfig) {
    if (row.RoomID == roomID && row.ItemID == itemID) return row.ImageName;
  }
  return "";
}

}  // namespace game
