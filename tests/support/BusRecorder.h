// Test helper: a scene object that records the bus messages of the types it listens to, in the
// order they were sent, with their arguments.
#pragma once

#include <any>
#include <initializer_list>
#include <vector>

#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "engine/objects/Component.h"

namespace testing_support {

class BusRecorder : public engine::Component {
 public:
  struct Message {
    game::MessageDispatcherType type;
    game::BusMessage arg;
  };

  // A recorder on its own object, listening to `types`.
  static BusRecorder& Create(std::initializer_list<game::MessageDispatcherType> types);

  const std::vector<Message>& messages() const { return messages_; }
  // The message types in order.
  std::vector<game::MessageDispatcherType> Types() const;
  // How many of one type.
  int Count(game::MessageDispatcherType type) const;
  void Clear() { messages_.clear(); }

  void OnMessage(game::MessageDispatcherType iMessageType, const game::BusMessage& arg);

 protected:
  void OnDestroy() override;

 private:
  std::vector<game::MessageDispatcherType> listened_;
  std::vector<Message> messages_;
};

}  // namespace testing_support
