// Logic payload (shared) of a kind that nothing posts: something unlocked or locked again.
#pragma once

#include <cstdint>

namespace game {

struct UnLock {
  UnLock(std::int32_t type, bool isUnLock) : type(type), isUnLock(isUnLock) {}

  std::int32_t type = 0;
  bool isUnLock = false;
};

}  // namespace game
