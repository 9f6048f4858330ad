// The castle item's registration.
#include "castle/Item.h"

#include "castle/ItemManager.h"

namespace game {

void Item::Start() {
  if (ItemManager* items = ItemManager::Instance()) items->AddItemToList(*this);
}

}  // namespace game
