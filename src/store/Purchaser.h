// The purchase facade; here only its single instance and whether a store is ready, which the
// shop, bank and sale openers require.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class Purchaser : public engine::Component {
 public:
  // Set when its component wakes; null before.
  static Purchaser* Instance() { return instance.get(); }

  // True when a store back-end exists and reports itself initialised; there is none yet.
  bool IsInitialized() const { return false; }

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<Purchaser> instance;
};

}  // namespace game
