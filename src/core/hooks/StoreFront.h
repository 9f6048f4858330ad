// What the general dialogs ask of the store: whether it is ready, and its rating and game pages.
// The purchase facade is the one and registers itself when it wakes.
#pragma once

#include "core/hooks/RegisteredHook.h"

namespace game {

class StoreFront : public RegisteredHook<StoreFront> {
 public:
  static constexpr const char* kHookName = "StoreFront";

  virtual ~StoreFront() = default;

  // A back-end is attached and has finished its start-up.
  virtual bool IsInitialized() const = 0;
  // The store's rating page for this game; false without a back-end.
  virtual bool OpenStoreRate() = 0;
  // The store's page for this game, with a warning when there is no back-end yet.
  virtual void OpenGamePage() = 0;
};

}  // namespace game
