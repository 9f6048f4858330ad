// The group item built without a choice.
#include "castle/items/Item_group.h"

#include "castle/scene/CastleStory.h"
#include "engine/loop/Waits.h"

namespace game {

// Restores the saved look on the pieces and, on a build, waits the given delay before playing the
// pieces in rhythm.
void Item_group::DealItemUnlock() {
  // Other item types skip the saved choice and use the selectImage they already hold.
  if (itemType == 0) selectImage = SavedChoice();
  if (selectImage != -1) GroupPieces::EnterAll(groupItems, selectImage, false);
}

void Item_group::PlayEffect(float roleAnimWaitEffectTime) { StartCoroutine(BuildEffect(roleAnimWaitEffectTime)); }

engine::Routine Item_group::BuildEffect(float roleAnimWaitEffectTime) {
  CastleStory::InsertRoleAction();
  co_await engine::WaitForSeconds{roleAnimWaitEffectTime};
  co_await GroupPieces::Rhythm(&groupItems, itemPerWaitTime, totalWaitTime);
}

}  // namespace game
