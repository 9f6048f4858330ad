// Lets a client's posted callbacks outlive it safely: once the gate is closed they do nothing.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "net/Poster.h"

namespace net {

class DeliveryGate {
 public:
  DeliveryGate() = default;
  DeliveryGate(const DeliveryGate&) = delete;
  DeliveryGate& operator=(const DeliveryGate&) = delete;

  // Posts fn; it runs only if the gate is still open when the poster's thread gets to it.
  void Post(const Poster& poster, std::function<void()> fn) const;

  // Called by the owner on the thread that drains the queue, before it goes away.
  void Close();

 private:
  std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace net
