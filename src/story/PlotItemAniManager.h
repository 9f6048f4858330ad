// The story step that builds or restyles a castle item. The item effects are not played yet:
// a build step reports its end one frame after it starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "castle/ItemAnim.h"
#include "engine/Handle.h"
#include "progression/CDBuildConfig.h"
#include "progression/ItemIndex.h"
#include "story/ItemAniConfigData.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotItemAniManager : public PlotStepManager {
 public:
  static constexpr std::string_view ItemAniConfigPath = "Config/Plot/ItemAniConfig";

  // The castle scene's manager; null elsewhere.
  static PlotItemAniManager* Instance() { return instance.get(); }

  void StartItemAnimAction(const CDBuildConfig& buildConfig, int32_t currStep);
  // The item the last row with that key animates; nothing when no row has it.
  std::optional<ItemIndex> GetAnimItemInfo(std::string_view itemAniID) const;
  // The variant names of the first row for that item (0-based places); "" when none.
  std::string GetItemNameWithID(int32_t roomID, int32_t itemID) const;

  // Stops the current item's routines too.
  void StopStep() override;

  std::vector<ItemAniConfigData> itemAniConfig;
  engine::Handle<ItemAnim> currItemAnim;

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<PlotItemAniManager> instance;
};

}  // namespace game
