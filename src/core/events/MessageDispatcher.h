// The game's synchronous event bus: a send calls every handler of its type at once, in order.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "core/events/MessageHandler.h"
#include "core/app/Singleton.h"

namespace game {

// Main thread only; reached through Singleton<MessageDispatcher>::Instance().
class MessageDispatcher : public Singleton<MessageDispatcher> {
 public:
  // Appends to the type's chain and returns the handler; a null handler registers nothing.
  MessageHandler RegisterMessageHandler(MessageDispatcherType iMessageType, MessageHandler handler);
  // Removes the last occurrence of an equal handler (same target and method).
  void UnRegisterMessageHandler(MessageDispatcherType iMessageType, const MessageHandler& handler);
  // Calls the chain as it stood when the send began; handlers whose target is gone are skipped.
  // A handler's exception ends the send and reaches the sender.
  void SendMessage(MessageDispatcherType iMessageType, const BusMessage& arg = {});

 private:
  // Chains are never changed in place, so a send in progress keeps the one it started with.
  using Chain = std::vector<MessageHandler>;
  std::unordered_map<MessageDispatcherType, std::shared_ptr<const Chain>> m_HandlerMap;
};

}  // namespace game
