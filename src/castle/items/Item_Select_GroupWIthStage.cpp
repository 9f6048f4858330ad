// The staged group item.
#include "castle/items/Item_Select_GroupWIthStage.h"

#include "castle/scene/CastleStory.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Waits.h"

namespace game {

// Adds a second stage to the group build. Stage 0 runs the inherited choice and rhythm, with
// StageTime(0) as its least duration; stage 1 shifts selectImage to the second set of looks and
// waits StageTime(1). Stage 0 must come first, because stage 1 builds on the choice it left.
float Item_Select_GroupWIthStage::StageTime(std::size_t stage) const {
  if (stage < stageTotalWaitTimeArray.size()) return stageTotalWaitTimeArray[stage];
  engine::Debug::LogWarning(gameObject().name() + ": no duration for stage " + std::to_string(stage));
  return 0;
}

void Item_Select_GroupWIthStage::SelectShowImage(int index, bool notShowSelectAnim) {
  (void)notShowSelectAnim;
  // Unlike the base class, the select animation is asked for whatever the caller passes.
  GroupPieces::EnterAll(groupItems, index, true);
  selectImage = index;
}

void Item_Select_GroupWIthStage::HideStep() {
  Item_Select_Group::HideStep();
  DealHideGameObject(false);
}

void Item_Select_GroupWIthStage::PlayStageEffect(int stage, float roleAnimWaitEffectTime) {
  if (stage == 0) {
    PlayEffect(roleAnimWaitEffectTime);
  } else if (stage == 1) {
    StartCoroutine(SecondStage());
  } else {
    // A stage the item does not have would leave the story step waiting.
    engine::Debug::LogError(gameObject().name() + ": no stage " + std::to_string(stage) + "; the step ends");
    CastleStory::ReportItemAniFinish();
  }
}

engine::Routine Item_Select_GroupWIthStage::SecondStage() {
  // Choice 0 becomes look 3 and choice 2 becomes look 5. The shift is added to the current value,
  // so it must run once per choice.
  selectImage += kSecondStageLooks;
  GroupPieces::ShowAll(groupItems, selectImage, false);
  co_await engine::WaitForSeconds{StageTime(1)};
  CastleStory::ReportItemAniFinish();
}

}  // namespace game
