// Makes the store back-end: always the Myket one (the sandbox store is made only by tests and
// development tools).
#pragma once

#include "engine/objects/GameObject.h"
#include "store/AbstractStore.h"

namespace game {

class StoreFactory {
 public:
  // A new Myket back-end on the object (enabled, so it hears the billing client from now on).
  AbstractStore* MakeStore(engine::GameObject& gameObject);
};

}  // namespace game
