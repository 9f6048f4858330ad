// Arabic-script shaping: logical text to contextual presentation forms in display order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The interface toolkit lays glyphs out left to right and does not join letters, so right-to-left
// text is handed to it already shaped and reordered. Each '\n'-separated line is shaped on its own
// and comes back in display order; diacritics stay (after their letter), digits and Latin runs keep
// their reading order, and lam-alef becomes its ligature. A line without right-to-left letters is
// returned as it is.
class ArabicShaper {
 public:
  static std::string Shape(std::string_view logicalUtf8);
  static std::u32string Shape(std::u32string_view logical);
  // The same, also giving for every display character the index of the logical character it came
  // from, so markup can be put back around the right letters. A ligature takes its second letter's
  // index; its first letter has no display character.
  static std::u32string Shape(std::u32string_view logical, std::vector<std::size_t>& sourceIndex);

 private:
  static void ShapeLine(std::u32string_view line, std::size_t offset, std::u32string& out,
                        std::vector<std::size_t>& sourceIndex);
};

}  // namespace text
