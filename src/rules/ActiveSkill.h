// One entry of a level's skill: how many bombs of which kind a full gauge drops.
#pragma once

#include <cstdint>

namespace game {

struct ActiveSkill {
  ActiveSkill(std::int32_t num, std::int32_t boomType) : num(num), boomType(boomType) {}

  std::int32_t num = 0;
  std::int32_t boomType = 0;  // an ElementType bomb kind

  bool operator==(const ActiveSkill&) const = default;
};

}  // namespace game
