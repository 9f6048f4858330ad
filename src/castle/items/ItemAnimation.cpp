// The motion script player of any object.
#include "castle/items/ItemAnimation.h"

#include "castle/scene/CastleStory.h"
#include "castle/items/ItemAnimScript.h"
#include "engine/objects/Transform.h"

namespace game {

// Keeps the object's starting position, from which StartAnim measures the moves of each script it
// plays through ItemAnimScript::Sequential.
void ItemAnimation::Start() { startPosition = transform().position(); }

void ItemAnimation::StartAnim(const std::string& animStep) {
  // Must precede StartCoroutine, or it would stop the new script too.
  StopAllCoroutines();
  StartCoroutine(ItemAnimScript::Sequential(&transform(), animStep, startPosition, transform().localScale(),
                                            ItemAnimScript::ScaleMode::Itself,
                                            [] { CastleStory::ReportItemAniFinish(); }));
}

}  // namespace game
