// The error record of a server-function answer.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "online/core/JsonRecord.h"

namespace game {

struct RPCError {
  int32_t code = 0;
  std::string message;

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("code", &RPCError::code), JsonField("message", &RPCError::message));
  }
};

}  // namespace game
