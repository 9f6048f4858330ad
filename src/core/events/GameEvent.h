// An event list whose handlers take arguments, with the same raise rules as GameVoidEvent.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// Main thread only. A raise calls the handlers subscribed when it began, in subscription order,
// skipping any removed meanwhile.
template <class... Args>
class GameEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the token for Remove; an empty handler subscribes nothing and returns 0.
  int Add(Handler handler) {
    if (!handler) return 0;
    const int token = ++lastToken_;
    handlers_.emplace_back(token, std::move(handler));
    return token;
  }

  void Remove(int token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
  }

  void Invoke(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& [token, handler] : snapshot) {
      if (IsSubscribed(token)) handler(args...);
    }
  }

  bool IsSubscribed(int token) const {
    for (const auto& entry : handlers_) {
      if (entry.first == token) return true;
    }
    return false;
  }

  std::size_t Count() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int lastToken_ = 0;
};

}  // namespace game
