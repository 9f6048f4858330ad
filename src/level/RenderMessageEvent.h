// One render message: its kind and the payload record that kind prescribes.
#pragma once

#include <any>
#include <utility>

#include "level/RenderMessageType.h"

namespace game {

struct RenderMessageEvent {
  RenderMessageEvent(RenderMessageType type, std::any message)
      : type(type), message(std::move(message)) {}

  RenderMessageType type;
  // Render payloads are shared records (std::shared_ptr); a piece travels as engine::Handle.
  std::any message;
};

}  // namespace game
