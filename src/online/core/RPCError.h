// The error record of a server-function answer.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct RPCError {
  int32_t code = 0;
  std::string message;
};

}  // namespace game
