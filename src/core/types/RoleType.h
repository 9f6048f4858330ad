// The castle characters, the key of the role registry and the index of every per-character list.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class RoleType : int32_t { Brena = 0, John = 1, Arthur = 2, Cat = 3, Dezu = 4, None = 5 };

// Member names, as the story scripts write them.
std::string_view RoleTypeName(RoleType type);
// The member of exactly that name; nothing for any other text.
std::optional<RoleType> RoleTypeFromName(std::string_view name);

}  // namespace game
