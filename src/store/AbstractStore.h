// Base of the store back-ends; here only its ready flag and the store pages the rating and update
// dialogs open.
#pragma once

#include "engine/objects/Component.h"

namespace game {

class AbstractStore : public engine::Component {
 public:
  bool IsInitialized() const { return _isIntialized; }

  // The store's rating page of the game, through the device's URL handler.
  virtual void OpenStoreRate() = 0;
  // The store's page of the game.
  virtual void OpenStorePage() = 0;

 protected:
  bool _isIntialized = false;
};

}  // namespace game
