// A castle room and its items.
#include "castle/scene/RoomManager.h"

#include "castle/items/ItemAnim.h"
#include "engine/objects/GameObject.h"

namespace game {

// Passes the room's number down to its items, finds items by position and switches the unlock
// effect; the item at position 0 is entered as number 1, and empty slots keep their place in the
// count.
void RoomManager::Enter(int index) {
  roomIndex = index;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (ItemAnim* item = items[i].get()) item->Enter(index, static_cast<int>(i) + 1);
  }
}

// Takes the position from 0, not the number given in Enter.
ItemAnim* RoomManager::GetItem(int itemIndex) const {
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(itemIndex)].get();
}

void RoomManager::ShowUnlockEffect() {
  if (engine::GameObject* effect = UnlockEffect.get()) effect->SetActive(true);
}

void RoomManager::HideUnlockEffect() {
  if (engine::GameObject* effect = UnlockEffect.get()) effect->SetActive(false);
}

}  // namespace game
