// The castle item's part of a story.
#include "story/PlotItemAniManager.h"

#include <algorithm>
#include <string>

#include "castle/scene/CastleManager.h"
#include "castle/items/ItemAnim.h"
#include "core/log/DebugUtils.h"
#include "core/config/JsonAsset.h"
#include "core/config/MathTool.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

// A table that is absent and one that fails to load both come back as an empty vector, so callers
// can loop over the result without a check.
template <class Row>
std::vector<Row> LoadIfShipped(std::string_view path) {
  if (!engine::Resources::Exists(path)) return {};
  std::optional<std::vector<Row>> rows = JsonAsset::LoadRecords<Row>(path);
  return rows ? std::move(*rows) : std::vector<Row>{};
}

void DropLineFeeds(std::string& text) { text.erase(std::remove(text.begin(), text.end(), '\n'), text.end()); }

}  // namespace

// Line feeds are taken out once, at load, so the later tests see plain text: a Step of just "\n"
// becomes empty and selects the plain effect in DealItemAni.
void PlotItemAniManager::Awake() {
  instance = this;
  itemAniConfig = LoadIfShipped<ItemAniConfigData>(ItemAniConfigPath);
  itemAniStepConfig = LoadIfShipped<ItemAniStepConfigData>(AniStepConfigPath);
  for (ItemAniConfigData& row : itemAniConfig) DropLineFeeds(row.Step);
  for (ItemAniStepConfigData& row : itemAniStepConfig) DropLineFeeds(row.AnimStep);
}

// The build section is turned into a row like those of the legacy table, so both kinds of story
// run through DealItemAni.
void PlotItemAniManager::StartItemAnimAction(const CDBuildConfig& currBuildConfig, int32_t currStep) {
  plotStep = currStep;
  ItemAniConfigData row;
  row.RoomID = currBuildConfig.roomID;
  row.ItemID = currBuildConfig.itemID;
  row.DelayTime = currBuildConfig.delayTime;
  // Sections count stages from 1 and the effect from 0: stageID 3 is stored as "2". With 0 or
  // less, Step stays empty and the plain effect plays.
  if (currBuildConfig.stageID > 0) row.Step = std::to_string(currBuildConfig.stageID - 1);
  currItemAniData = std::move(row);
  StartCoroutine(DealItemAni());
}

void PlotItemAniManager::StartItemAni(const std::string& itemAniID) {
  for (const ItemAniConfigData& row : itemAniConfig) {
    if (row.Key == itemAniID) currItemAniData = row;
  }
  StartCoroutine(DealItemAni());
}

// The step finishes here only when nothing can be played. Once an effect has started the routine
// simply ends, and the step stays open until FinishStep is called, for instance through
// PlotManager::ItemAniFinishStep.
engine::Routine PlotItemAniManager::DealItemAni() {
  co_await engine::NextFrame{};
  isStepFinished = false;
  ItemAnim* item = nullptr;
  if (currItemAniData) {
    CastleManager* castle = CastleManager::Instance();
    item = castle != nullptr ? castle->GetItem(currItemAniData->RoomID, currItemAniData->ItemID) : nullptr;
    if (item == nullptr) {
      // No one would report its effect: the step goes on without it.
      DebugUtils::LogError(DebugType::Plot, "PlotItemAniManager: no item " + std::to_string(currItemAniData->ItemID) +
                                                " in room " + std::to_string(currItemAniData->RoomID) +
                                                "; the step goes on");
    }
  }
  if (item == nullptr) {
    FinishStep();
    co_return;
  }
  // Remembered so that StopStep can stop the item's effect after this routine has ended.
  currItemAnim = item;
  const std::string& step = currItemAniData->Step;
  if (step.empty()) {
    item->PlayEffect(currItemAniData->DelayTime);
    co_return;
  }
  // Only the part before the first '.' counts: "2.1" gives stage 2. Without a dot, find returns
  // npos and substr takes the whole text.
  const std::optional<int32_t> stage = MathTool::ParseInt(std::string_view(step).substr(0, step.find('.')));
  if (!stage) {
    DebugUtils::LogError(DebugType::Plot, "PlotItemAniManager: stage \"" + step + "\" is not a number; the step goes on");
    FinishStep();
    co_return;
  }
  item->PlayStageEffect(*stage, currItemAniData->DelayTime);
}

void PlotItemAniManager::StopStep() {
  PlotStepManager::StopStep();
  if (ItemAnim* item = currItemAnim.get()) item->StopAllAni();
}

// The last matching row wins, as in StartItemAni, so the answer is the item that playing this key
// would animate.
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

// This counts the manager's own conditions, not those of PlotManager's method of the same name. A
// null effect hides nothing but still counts as a report; once isAnimStepFinish is true, calls do
// no more than hide effects.
void PlotItemAniManager::FinishOneCondition(const engine::GameObject* effectGo) {
  for (const engine::Handle<engine::GameObject>& effect : effectTransform) {
    if (effectGo != nullptr && effect.get() == effectGo) effect->SetActive(false);
  }
  if (isAnimStepFinish) return;
  isAnimStepFinish = PlotStepManager::FinishFirstCondition(stepFinishCondition);
}

}  // namespace game
