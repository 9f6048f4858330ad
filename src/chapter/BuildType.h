// Whether a story's build step lets the player choose the item's variant.
#pragma once

#include <cstdint>

namespace game {

enum class BuildType : int32_t { Select = 0, Build = 1 };

}  // namespace game
