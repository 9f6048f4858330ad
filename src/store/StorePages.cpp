// Reaching the store page through whatever back-end the facade holds.
#include "store/StorePages.h"

#include "engine/system/Debug.h"
#include "store/AbstractStore.h"
#include "store/Purchaser.h"

namespace game {

void StorePages::OpenGamePage() {
  Purchaser* purchaser = Purchaser::Instance();
  AbstractStore* store = purchaser != nullptr ? purchaser->GetStore.get() : nullptr;
  if (store == nullptr) {
    engine::Debug::LogWarning("StorePages: no store back-end yet, the store page cannot be opened");
    return;
  }
  store->OpenStorePage();
}

}  // namespace game
