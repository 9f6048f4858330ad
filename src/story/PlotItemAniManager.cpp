// The castle item's part of a story.
#include "story/PlotItemAniManager.h"

#include <string>

#include "castle/CastleManager.h"
#include "castle/ItemAnim.h"
#include "core/DebugUtils.h"
#include "core/JsonAsset.h"
#include "engine/Resources.h"

namespace game {

void PlotItemAniManager::Awake() {
  instance = this;
  if (!engine::Resources::Exists(ItemAniConfigPath)) return;
  if (auto rows = JsonAsset::LoadRecords<ItemAniConfigData>(ItemAniConfigPath)) itemAniConfig = std::move(*rows);
}

void PlotItemAniManager::StartItemAnimAction(const CDBuildConfig& buildConfig, int32_t currStep) {
  BeginStep(currStep);
  CastleManager* castle = CastleManager::Instance();
  currItemAnim = castle != nullptr ? castle->GetItem(buildConfig.roomID, buildConfig.itemID) : nullptr;
  if (castle != nullptr && !currItemAnim) {
    DebugUtils::LogError(DebugType::Plot, "PlotItemAniManager: no item " + std::to_string(buildConfig.itemID) +
                                              " in room " + std::to_string(buildConfig.roomID) + "; the step goes on");
  }
  FinishStepNextFrame();
}

void PlotItemAniManager::StopStep() {
  PlotStepManager::StopStep();
  if (ItemAnim* item = currItemAnim.get()) item->StopAllAni();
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
