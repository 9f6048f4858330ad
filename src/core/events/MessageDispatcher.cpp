// The game's synchronous event bus.
#include "core/events/MessageDispatcher.h"

#include <utility>

namespace game {

MessageHandler MessageDispatcher::RegisterMessageHandler(MessageDispatcherType iMessageType,
                                                         MessageHandler handler) {
  if (!handler) {
    return nullptr;
  }
  auto next = std::make_shared<Chain>();
  if (auto it = m_HandlerMap.find(iMessageType); it != m_HandlerMap.end()) {
    // Handlers of destroyed objects would only ever be skipped; leave them behind.
    for (const MessageHandler& kept : *it->second) {
      if (kept.IsAlive()) next->push_back(kept);
    }
  }
  next->push_back(handler);
  m_HandlerMap[iMessageType] = std::move(next);
  return handler;
}

void MessageDispatcher::UnRegisterMessageHandler(MessageDispatcherType iMessageType,
                                                 const MessageHandler& handler) {
  if (!handler) {
    return;
  }
  auto it = m_HandlerMap.find(iMessageType);
  if (it == m_HandlerMap.end()) {
    return;
  }
  const Chain& chain = *it->second;
  for (auto pos = chain.size(); pos-- > 0;) {
    if (chain[pos] == handler) {
      auto next = std::make_shared<Chain>(chain);
      next->erase(next->begin() + static_cast<Chain::difference_type>(pos));
      it->second = std::move(next);
      return;
    }
  }
}

void MessageDispatcher::SendMessage(MessageDispatcherType iMessageType, const BusMessage& arg) {
  auto it = m_HandlerMap.find(iMessageType);
  if (it == m_HandlerMap.end()) {
    return;
  }
  // Held here so that registrations made by the handlers cannot free or change it.
  const std::shared_ptr<const Chain> chain = it->second;
  for (const MessageHandler& handler : *chain) {
    handler.Invoke(iMessageType, arg);
  }
}

}  // namespace game
