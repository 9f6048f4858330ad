// The selectable group item.
#include "castle/items/Item_Select_Group.h"

#include "engine/loop/Waits.h"

namespace game {

// Passes the shown or previewed look on to the pieces, and on a build waits for the choice, hides
// the pieces and plays them in rhythm.
void Item_Select_Group::DealItemUnlock() {
  if (itemType == 0) selectImage = SavedChoice();
  if (selectImage != -1) GroupPieces::EnterAll(groupItems, selectImage, false);
}

void Item_Select_Group::SelectShowImage(int index, bool notShowSelectAnim) {
  // The flag is inverted: EnterAll is told whether to play the select animation, the caller says
  // whether to skip it.
  GroupPieces::EnterAll(groupItems, index, !notShowSelectAnim);
  selectImage = index;
}

void Item_Select_Group::PlayEffect(float roleAnimWaitEffectTime) {
  StartChoice(isBuildFinish);
  StartCoroutine(BuildThenEffect(roleAnimWaitEffectTime));
}

engine::Routine Item_Select_Group::BuildThenEffect(float roleAnimWaitEffectTime) {
  co_await WaitForChoice(isBuildFinish);
  HideStep();
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  co_await GroupPieces::Rhythm(&groupItems, itemPerWaitTime, LeastTotal());
}

}  // namespace game
