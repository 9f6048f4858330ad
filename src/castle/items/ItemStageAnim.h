// A castle item that grows through up to three stages: variant object k + 1 is the look of
// stage k, and each stage's build replaces that look's parts by effects. The recorded choice
// of a staged item is its stage.
#pragma once

#include <string>
#include <vector>

#include "castle/items/ItemAnim.h"
#include "castle/items/PositionOffsetArray.h"

namespace game {

class ItemStageAnim : public ItemAnim {
 public:
  static constexpr int kStages = 3;

  std::vector<std::string> effectObjArray1;
  std::vector<std::string> effectObjArray2;
  std::vector<std::string> effectObjArray3;
  std::vector<PositionOffsetArray> positionOffset;

  void DealItemUnlock() override;
  engine::Routine WaitForChangeImage() override;
  void ShowImage(int index) override;
  void PlayStageEffect(int stage, float roleAnimWaitEffectTime) override;

 private:
  // The template of the stage's effect for part p.
  std::string StageTemplate(int stage, int p) const;
  engine::Routine StageEffect(int stage, float roleAnimWaitEffectTime);
};

}  // namespace game
