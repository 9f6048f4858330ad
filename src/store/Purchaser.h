// The purchase facade; here only its single instance, the active store back-end and whether a
// store is ready, which the shop, bank and sale openers require.
#pragma once

#include "core/app/SingletonComponent.h"
#include "core/hooks/StoreFront.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "store/AbstractStore.h"

namespace game {

class Purchaser : public engine::Component, public StoreFront, public SingletonComponent<Purchaser> {
 public:
  // Set when its component wakes; null before.
  static Purchaser* Instance() { return Current(); }

  // The active store back-end; empty until one is made.
  engine::Handle<AbstractStore> GetStore;

  // True when a store back-end exists and reports itself initialised.
  bool IsInitialized() const override { return GetStore && GetStore->IsInitialized(); }
  bool OpenStoreRate() override;
  void OpenGamePage() override;

  // Brings up the store back-end when the device has internet; every outcome is logged and
  // sent as an analytics event (a missing store is logged once). Never throws.
  void InitializePurchasing();

 protected:
  void Awake() override;

 private:
    bool storeMissingTold = false;
};

}  // namespace game
