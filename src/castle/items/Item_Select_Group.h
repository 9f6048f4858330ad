// A castle item made of pieces whose build lets the player choose a look: every show and
// preview goes to each piece, and the pieces play their build effects one after another.
#pragma once

#include "castle/items/GroupPieces.h"
#include "castle/items/ItemAnim.h"

namespace game {

class Item_Select_Group : public ItemAnim {
 public:
  GroupItems groupItems;
  float itemPerWaitTime = 1;
  float totalWaitTime = 2;
  bool isBuildFinish = false;

  void OnCreated() override { buileType = BuildType::Select; }
  void DealItemUnlock() override;
  void PlayEffect(float roleAnimWaitEffectTime) override;
  void ShowImage(int index) override { GroupPieces::EnterAll(groupItems, index, false); }
  void SelectShowImage(int index, bool notShowSelectAnim) override;
  void FinishBuild() override { isBuildFinish = true; }

 protected:
  virtual void HideStep() { GroupPieces::HideAll(groupItems); }
  // The least total duration of the piece rhythm.
  virtual float LeastTotal() const { return totalWaitTime; }

 private:
  engine::Routine BuildThenEffect(float roleAnimWaitEffectTime);
};

}  // namespace game
