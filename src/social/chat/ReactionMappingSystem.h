// Maps the companion's free-text mood tag (English or Persian, maybe misspelt) to one of its six
// reactions: an exact look-up in the word groups first, else the most similar word of all.
// Texts are compared in UTF-16 code units.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "social/chat/CharacterReactionType.h"

namespace game {

class ReactionMappingSystem {
 public:
  // `common` for an empty tag (with a warning); never fails.
  static CharacterReactionType FindBestReactionMatch(std::string_view tag);
  // The first group, in table order, holding the lower-cased trimmed tag.
  static std::optional<CharacterReactionType> FindExactMatch(std::string_view tag);
  // The group of the most similar word; ties keep the earlier group, nothing scored keeps `common`.
  static CharacterReactionType FindFuzzyMatch(std::string_view tag);

  // 0 .. 1, single precision: edit distance, containment and shared characters.
  static float CalculateSimilarity(std::string_view a, std::string_view b);
  static int LevenshteinDistance(const std::u16string& a, const std::u16string& b);
  static float CalculateContainsSimilarity(const std::u16string& a, const std::u16string& b);
  static float CalculateJaccardSimilarity(const std::u16string& a, const std::u16string& b);

  // A copy of the group's words; empty for a type without one.
  static std::vector<std::string> GetWordsForReaction(CharacterReactionType type);
  // Appends each word that is neither empty nor already there, lower-cased.
  static void AddWordsToReaction(CharacterReactionType type, const std::vector<std::string>& words);

  // Text helpers the tag road shares: ASCII lower case and white space trimmed at both ends.
  static std::u16string ToUtf16(std::string_view text);
  static std::string ToUtf8(const std::u16string& text);
  static std::u16string Lower(std::u16string text);
  static std::u16string Trim(const std::u16string& text);

 private:
  using Groups = std::vector<std::pair<CharacterReactionType, std::vector<std::u16string>>>;
  static Groups& ReactionWordGroups();
  static float Similarity(const std::u16string& a, const std::u16string& b);
};

}  // namespace game
