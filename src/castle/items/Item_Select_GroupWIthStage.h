// A selectable group item that grows in two stages: the first is the choice and the piece
// rhythm, the second switches every piece to the second set of looks (3 to 5).
#pragma once

#include <vector>

#include "castle/items/Item_Select_Group.h"

namespace game {

class Item_Select_GroupWIthStage : public Item_Select_Group {
 public:
  // The second stage's looks follow the first stage's three.
  static constexpr int kSecondStageLooks = 3;

  std::vector<float> stageTotalWaitTimeArray;

  void SelectShowImage(int index, bool notShowSelectAnim) override;
  void PlayStageEffect(int stage, float roleAnimWaitEffectTime) override;

 protected:
  void HideStep() override;
  float LeastTotal() const override { return StageTime(0); }

 private:
  float StageTime(std::size_t stage) const;
  engine::Routine SecondStage();
};

}  // namespace game
