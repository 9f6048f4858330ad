// Persian text for labels: broken into the lines the label shows, then shaped line by line.
#pragma once

#include <string>
#include <string_view>

#include "core/text/ITextLabel.h"

namespace game {

class TextUtility {
 public:
  // Put between re-broken lines.
  static constexpr char LineEnding = '\n';

  // Outside Persian, `textValue` as it is. In Persian, broken into the label's lines and shaped
  // (keeping rich-text tags when the label reads them).
  static std::string GetTranslatedText(const ITextLabel& targetText, std::string_view textValue);
  // Outside Persian and without `force`, sets `textValue` as it is. Otherwise gives the label the
  // Persian font, centres it, and sets the re-broken, trimmed and shaped text.
  static void SetTranslatedText(ITextLabel& targetText, std::string_view textValue, bool force);

  // The text with LineEnding at every line start the label's layout gives, unless that line
  // break is already in the text.
  static std::string BreakIntoLines(const ITextLabel& targetText, std::string_view textValue);

 private:
  static std::string Shape(const ITextLabel& targetText, std::string_view text);
};

}  // namespace game
