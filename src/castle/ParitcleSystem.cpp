// The particle effect's end timer.
#include "castle/ParitcleSystem.h"

#include "castle/ItemAnim.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

// Enter looks up the ItemAnim on the given transform's object; Update adds up frame time and, once
// the lifetime is reached, finishes that animation if it still exists and sets isFinish so later
// updates return at once.
void ParitcleSystem::Enter(engine::Transform& item) { currItemAnim = item.gameObject().GetComponent<ItemAnim>(); }

void ParitcleSystem::Update() {
  if (isFinish) return;
  timer += engine::Time::deltaTime();
  if (timer < lifetime) return;
  timer = 0;
  if (ItemAnim* item = currItemAnim.get()) item->FinishAnim();
  isFinish = true;
}

}  // namespace game
