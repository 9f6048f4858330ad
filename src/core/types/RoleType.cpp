// Character names as the story scripts spell them.
#include "core/types/RoleType.h"

#include <array>
#include <utility>

namespace game {
namespace {

// The 6 must match the rows. More rows do not compile; fewer leave a pair of member 0 and empty
// text, and an empty name would then be read as Brena.
constexpr std::array<std::pair<RoleType, std::string_view>, 6> kNames{{
    {RoleType::Brena, "Brena"},
    {RoleType::John, "John"},
    {RoleType::Arthur, "Arthur"},
    {RoleType::Cat, "Cat"},
    {RoleType::Dezu, "Dezu"},
    {RoleType::None, "None"},
}};

}  // namespace

std::string_view RoleTypeName(RoleType type) {
  for (const auto& [member, name] : kNames) {
    if (member == type) return name;
  }
  return {};
}

// "None" has a row, so it gives a member, not nothing.
std::optional<RoleType> RoleTypeFromName(std::string_view name) {
  for (const auto& [member, text] : kNames) {
    if (text == name) return member;
  }
  return std::nullopt;
}

}  // namespace game
