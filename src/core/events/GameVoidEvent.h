// An argument-less callback and the event list that calls every subscribed one.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

using GameVoidDelegate = std::function<void()>;

// Main thread only. A raise calls the handlers subscribed when it began, in subscription order,
// skipping any removed meanwhile (a label destroyed by an earlier handler is not called).
class GameVoidEvent {
 public:
  // Returns the token for Remove; an empty callback subscribes nothing and returns 0.
  int Add(GameVoidDelegate handler) {
    if (!handler) {
      return 0;
    }
    const int token = ++lastToken_;
    handlers_.emplace_back(token, std::move(handler));
    return token;
  }

  void Remove(int token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
  }

  void Invoke() const {
    const auto snapshot = handlers_;
    for (const auto& [token, handler] : snapshot) {
      if (IsSubscribed(token)) {
        handler();
      }
    }
  }

  bool IsSubscribed(int token) const {
    for (const auto& entry : handlers_) {
      if (entry.first == token) {
        return true;
      }
    }
    return false;
  }

  std::size_t Count() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, GameVoidDelegate>> handlers_;
  int lastToken_ = 0;
};

}  // namespace game
