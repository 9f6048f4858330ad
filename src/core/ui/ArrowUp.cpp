// The bobbing hint arrow.
#include "core/ui/ArrowUp.h"

#include "engine/objects/Transform.h"
#include "tween/TransformTweens.h"

namespace game {

void ArrowUp::Start() {
  startPosition = transform().localPosition();
  // The tween stops by itself once the arrow is destroyed.
  tween::DOLocalMoveY(transform(), startPosition.y + 30.0f, 1.0f)->SetLoops(-1, tween::LoopType::Yoyo);
}

}  // namespace game
