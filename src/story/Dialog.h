// One line as the speech panel shows it.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct Dialog {
  std::string content;      // text key
  int32_t leftOrRight = 0;  // 0 left, 1 right
  std::string roleName;     // already translated
  std::string Image;        // portrait image name
};

}  // namespace game
