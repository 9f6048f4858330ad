// The motion script player of any object.
#include "castle/ItemAnimation.h"

#include "castle/CastleStory.h"
#include "castle/ItemAnimScript.h"
#include "engine/objects/Transform.h"

namespace game {

// Taken once, so each script gets the same origin even after an earlier one moved the object.
void ItemAnimation::Start() { startPosition = transform().position(); }

void ItemAnimation::StartAnim(const std::string& animStep) {
  // Stops a script still running, so two do not move the object at once. The scale, unlike the
  // position, is read afresh.
  StopAllCoroutines();
  StartCoroutine(ItemAnimScript::Sequential(&transform(), animStep, startPosition, transform().localScale(),
                                            ItemAnimScript::ScaleMode::Itself,
                                            [] { CastleStory::ReportItemAniFinish(); }));
}

}  // namespace game
