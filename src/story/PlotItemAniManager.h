// The story step that builds or restyles a castle item: finds the item of the build section,
// starts its own effect (plain or of a stage) and reports once when the item says it has ended.
// It also owns the legacy item-animation table and the names of each item's variants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "castle/items/ItemAnim.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "chapter/CDBuildConfig.h"
#include "progression/ItemIndex.h"
#include "story/ItemAniConfigData.h"
#include "story/ItemAniStepConfigData.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotItemAniManager : public PlotStepManager {
 public:
  static constexpr std::string_view ItemAniConfigPath = "Config/Plot/ItemAniConfig";
  static constexpr std::string_view AniStepConfigPath = "Config/Plot/AniStepConfig";

  // The castle scene's manager; null elsewhere.
  static PlotItemAniManager* Instance() { return instance.get(); }

  void StartItemAnimAction(const CDBuildConfig& currBuildConfig, int32_t currStep);
  // Legacy plots: plays the last row with that key (the previous row again when none has it).
  void StartItemAni(const std::string& itemAniID);
  // The item animation tables' item the last row with that key animates; nothing when no row has it.
  std::optional<ItemIndex> GetAnimItemInfo(std::string_view itemAniID) const;
  // The variant names of the first row for that item (0-based places); "" when none.
  std::string GetItemNameWithID(int32_t roomID, int32_t itemID) const;
  // The castle hid an effect: the manager's own effect bookkeeping.
  void FinishOneCondition(const engine::GameObject* effectGo);

  // Stops the current item's routines too.
  void StopStep() override;

  std::vector<ItemAniConfigData> itemAniConfig;
  std::vector<ItemAniStepConfigData> itemAniStepConfig;
  std::optional<ItemAniConfigData> currItemAniData;
  engine::Handle<ItemAnim> currItemAnim;
  std::vector<bool> stepFinishCondition;
  bool isAnimStepFinish = false;
  std::vector<engine::Handle<engine::GameObject>> effectTransform;

 protected:
  void Awake() override;

 private:
  engine::Routine DealItemAni();

  static inline engine::Handle<PlotItemAniManager> instance;
};

}  // namespace game
