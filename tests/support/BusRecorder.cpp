// Recording bus messages in tests.
#include "support/BusRecorder.h"

#include <algorithm>

#include "core/events/MessageDispatcher.h"
#include "engine/objects/GameObject.h"

namespace testing_support {

// Collects dispatcher messages in a component on its own game object. Create registers OnMessage
// for each requested type and keeps those types in listened_; OnMessage then appends to messages_,
// which the queries read. OnDestroy walks listened_ to unregister, so the dispatcher is not left
// with a handler for a destroyed recorder.
BusRecorder& BusRecorder::Create(std::initializer_list<game::MessageDispatcherType> types) {
  auto& recorder = engine::GameObject::Create("BusRecorder").AddComponent<BusRecorder>();
  recorder.listened_.assign(types.begin(), types.end());
  for (game::MessageDispatcherType type : types) {
    game::MessageDispatcher::Instance().RegisterMessageHandler(type, {&recorder, &BusRecorder::OnMessage});
  }
  return recorder;
}

std::vector<game::MessageDispatcherType> BusRecorder::Types() const {
  std::vector<game::MessageDispatcherType> types;
  for (const Message& m : messages_) types.push_back(m.type);
  return types;
}

int BusRecorder::Count(game::MessageDispatcherType type) const {
  return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                        [type](const Message& m) { return m.type == type; }));
}

void BusRecorder::OnMessage(game::MessageDispatcherType iMessageType, const game::BusMessage& arg) {
  messages_.push_back({iMessageType, arg});
}

void BusRecorder::OnDestroy() {
  for (game::MessageDispatcherType type : listened_) {
    // The object and method pair is the same as the one Create registered, which is how this
    // handler is told from others.
    game::MessageDispatcher::Instance().UnRegisterMessageHandler(type, {this, &BusRecorder::OnMessage});
  }
}

}  // namespace testing_support
