/*
 * Adds a Myket component to the caller's object and returns it through the abstract store type.
 */
#include "store/StoreFactory.h"

#include "store/MyketStore.h"

namespace game {

AbstractStore* StoreFactory::MakeStore(engine::GameObject& gameObject) { return &gameObject.AddComponent<MyketStore>(); }

}  // namespace game
