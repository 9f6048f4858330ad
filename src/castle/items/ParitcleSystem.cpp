// The particle effect's end timer.
#include "castle/items/ParitcleSystem.h"

#include "castle/items/ItemAnim.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"

namespace game {

// Adds up frame time until it reaches lifetime, then calls FinishAnim on the item that Enter
// looked up; isFinish keeps later frames from counting or reporting again.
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
