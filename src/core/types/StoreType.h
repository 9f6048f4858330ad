// The store back-end, as reported to the server and to analytics.
#pragma once

#include <cstdint>

namespace game {

enum class StoreType : int32_t {
  SandBox = 0,
  CafeBazaar = 4,
  Myket = 5,
};

}  // namespace game
