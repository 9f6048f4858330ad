// Persian shaping for labels: plain text, and rich text whose tags must stay around their words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

class UIPersianUtils {
 public:
  // Each line shaped on its own into presentation forms, in display order; diacritics and
  // digits kept.
  static std::string ToPersian(std::string_view text);
  // The same, with rich-text tags put back around the characters they enclosed. Text of plain
  // ASCII letters, digits and punctuation comes back as it is.
  static std::string ToPersianWithMeta(std::string_view text);

  // Over the pieces of a text split before '<' and after '>': the endTagCount-th piece from the
  // start that is a start tag, or "" when there is none.
  static std::string FindStartTag(const std::vector<std::string>& output, int endTagCount);
  // The startTagCount-th piece from the end that is an end tag, or "".
  static std::string FindEndTag(const std::vector<std::string>& output, int startTagCount);

  // The text split before every '<' and after every '>' (no empty pieces).
  static std::vector<std::string> SplitTags(std::string_view text);
};

}  // namespace game
