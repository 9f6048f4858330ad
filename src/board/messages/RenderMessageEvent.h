// One render message: its kind and the payload record that kind prescribes.
#pragma once

#include <any>
#include <utility>

#include "board/messages/RenderMessageType.h"

namespace game {

struct RenderMessageEvent {
  RenderMessageEvent(RenderMessageType type, std::any message)
      : type(type), message(std::move(message)) {}

  RenderMessageType type;
  // Payload records travel as std::shared_ptr<Record>; a board or a piece as engine::Handle, a
  // cell list as std::vector<engine::Handle<Cell>>, a position as engine::Vector3, a flag as
  // bool. Empty means none. A payload of another type than the kind's fails its playback.
  std::any message;
};

}  // namespace game
