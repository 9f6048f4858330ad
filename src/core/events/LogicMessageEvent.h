// One queued board logic message: its kind and the payload record that kind prescribes.
#pragma once

#include <any>
#include <utility>

#include "core/events/LogicMessageType.h"

namespace game {

struct LogicMessageEvent {
  LogicMessageEvent(LogicMessageType type, std::any message)
      : type(type), message(std::move(message)) {}

  LogicMessageType type;
  // Value records travel as copies; shared records as std::shared_ptr; a board as
  // engine::Handle<Board>. Empty means none. A payload of another type than the kind's fails its
  // handling.
  std::any message;
};

}  // namespace game
