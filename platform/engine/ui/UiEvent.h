// A list of listeners called in the order they were added, as the toolkit's click and
// value-change events are. Listeners added or removed while the event runs take effect from
// its next call; an exception from one listener is logged and the others still run.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/objects/World.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // A token for RemoveListener; empty functions are ignored (token 0).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    const int token = ++lastToken_;
    listeners_.push_back({token, std::move(listener)});
    return token;
  }
  void RemoveListener(int token) {
    std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) {
      World::Guard([&] { e.listener(args...); });
    }
  }

 private:
  struct Entry {
    int token = 0;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int lastToken_ = 0;
};

}  // namespace engine
