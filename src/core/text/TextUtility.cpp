// Persian text for labels.
#include "core/text/TextUtility.h"

#include <cstddef>
#include <vector>

#include "core/text/LanguageConfig.h"
#include "core/text/UIPersianUtils.h"
#include "encoding/Utf8.h"

namespace game {

namespace {

// Persian has no value of its own here: Unknown stands for it, both as the current language and as
// the index of its font in FontCollect.
bool IsPersian() { return LanguageConfig::GetCurrentLanguage() == engine::SystemLanguage::Unknown; }

// The white space that trimming removes, as the toolkit's strings count it.
bool IsWhiteSpace(char32_t c) {
  // The zero-width non-joiner U+200C, common in Persian, lies just past the U+2000 to U+200A range
  // and is therefore kept.
  return (c >= U'\t' && c <= U'\r') || c == U' ' || c == U'\u0085' || c == U'\u00A0' ||
         c == U'\u1680' || (c >= U'\u2000' && c <= U'\u200A') || c == U'\u2028' ||
         c == U'\u2029' || c == U'\u202F' || c == U'\u205F' || c == U'\u3000';
}

// Text of nothing but white space gives an empty string: the first loop moves `begin` up to `end`
// and the second does not run.
std::u32string Trim(std::u32string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsWhiteSpace(text[begin])) {
    ++begin;
  }
  while (end > begin && IsWhiteSpace(text[end - 1])) {
    --end;
  }
  return std::u32string(text.substr(begin, end - begin));
}

}  // namespace

std::string TextUtility::GetTranslatedText(const ITextLabel& targetText, std::string_view textValue) {
  if (!IsPersian()) {
    return std::string(textValue);
  }
  // Breaking comes before shaping because shaping puts characters in display order; a break set
  // afterwards would split the reordered text at the wrong words.
  return Shape(targetText, BreakIntoLines(targetText, textValue));
}

void TextUtility::SetTranslatedText(ITextLabel& targetText, std::string_view textValue, bool force) {
  if (!IsPersian() && !force) {
    targetText.SetText(std::string(textValue));
    return;
  }
  // The font is set before BreakIntoLines, which asks the label itself where its lines start.
  targetText.SetFont(LanguageConfig::FontCollect[engine::SystemLanguage::Unknown]);
  targetText.SetMiddleCenterAlignment();
  // Trimming after the breaking also removes line breaks that ended up at either end.
  const std::u32string broken = encoding::Utf8::Decode(BreakIntoLines(targetText, textValue));
  targetText.SetText(Shape(targetText, encoding::Utf8::Encode(Trim(broken))));
}

std::string TextUtility::BreakIntoLines(const ITextLabel& targetText, std::string_view textValue) {
  // Line starts count characters, not UTF-8 bytes, so the text is decoded before it is cut.
  const std::u32string text = encoding::Utf8::Decode(textValue);
  const std::vector<std::size_t> starts = targetText.LineStarts(text);
  std::u32string result;
  result.reserve(text.size() + starts.size());
  std::size_t from = 0;
  // A layout that is out of order or runs past the text is read as far as it makes sense.
  for (std::size_t i = 1; i < starts.size(); ++i) {
    // Entry 0 is the start of the first line and needs no break. With starts {0, 3}, "ab cd"
    // becomes "ab ", a line break and "cd".
    const std::size_t next = starts[i];
    // Skipping a start at or before `from` also means at least one character is appended, so
    // back() below has something to read.
    if (next <= from || next > text.size()) {
      continue;
    }
    result.append(text, from, next - from);
    // A line that already ends in a break gets no second one: "ab\ncd" with starts {0, 3} comes
    // out unchanged.
    if (result.back() != U'\n' && result.back() != U'\r') {
      result.push_back(static_cast<char32_t>(LineEnding));
    }
    from = next;
  }
  // Adds the last line, or the whole text when the layout gave no usable start.
  result.append(text, from, std::u32string::npos);
  return encoding::Utf8::Encode(result);
}

std::string TextUtility::Shape(const ITextLabel& targetText, std::string_view text) {
  // Tags are kept apart only when the label reads rich text; otherwise "<b>" is ordinary text and
  // is shaped with the rest.
  return targetText.supportRichText() ? UIPersianUtils::ToPersianWithMeta(text)
                                      : UIPersianUtils::ToPersian(text);
}

}  // namespace game
