// The skill panel's set-up values; kept as a record, nothing builds or reads it.
#pragma once

#include <cstdint>

namespace game {

struct InitSkillPanel {
  InitSkillPanel(std::int32_t num, std::int32_t type, std::int32_t boomType)
      : num(num), type(type), boomType(boomType) {}

  std::int32_t num = 0;
  std::int32_t type = 0;
  std::int32_t boomType = 0;
};

}  // namespace game
