// Gate shared by the owner and every callback in flight.
#include "net/DeliveryGate.h"

namespace net {

void DeliveryGate::Post(const Poster& poster, std::function<void()> fn) const {
  if (!poster || !fn) return;
  poster([open = open_, fn = std::move(fn)] {
    if (open->load()) fn();
  });
}

void DeliveryGate::Close() { open_->store(false); }

}  // namespace net
