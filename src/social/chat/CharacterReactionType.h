// The companion's six moods, each with its picture.
#pragma once

#include <string_view>

namespace game {

// Pairs each mood with a fixed lower-case name through a switch that can also run at compile time;
// the returned views point at string literals, so they stay valid for the program's life.
enum class CharacterReactionType { common = 0, glad = 1, laugh = 2, surprised = 3, worried = 4, thinking = 5 };

constexpr std::string_view CharacterReactionName(CharacterReactionType type) {
  switch (type) {
    case CharacterReactionType::common: return "common";
    case CharacterReactionType::glad: return "glad";
    case CharacterReactionType::laugh: return "laugh";
    case CharacterReactionType::surprised: return "surprised";
    case CharacterReactionType::worried: return "worried";
    case CharacterReactionType::thinking: return "thinking";
  }
  // Reached only by a value cast from outside the enumerators, such as 9.
  return "common";
}

}  // namespace game
