// The castle characters, the key of the role registry and the index of every per-character list.
#pragma once

#include <cstdint>

namespace game {

enum class RoleType : int32_t { Brena = 0, John = 1, Arthur = 2, Cat = 3, Dezu = 4, None = 5 };

}  // namespace game
