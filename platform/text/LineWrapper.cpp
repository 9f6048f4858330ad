// Word wrapping of a text at a width.
#include "text/LineWrapper.h"

#include <cmath>

namespace text {

namespace {

bool IsBreakingSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u200B' || (c >= U'\u2000' && c <= U'\u200A') ||
         c == U'\u3000';
}

// End (one past '>') of the markup tag that starts at `i`, or `i` when none starts there.
std::size_t TagEnd(std::u32string_view text, std::size_t i, Markup markup) {
  if (markup != Markup::RichText || text[i] != U'<') {
    return i;
  }
  for (std::size_t j = i + 1; j < text.size(); ++j) {
    if (text[j] == U'>') {
      return j > i + 1 ? j + 1 : i;
    }
    if (text[j] == U'<' || text[j] == U'\n') {
      return i;
    }
  }
  return i;
}

float Width(std::u32string_view text, std::size_t from, std::size_t to,
            const LineWrapper::Advance& advance, Markup markup) {
  float width = 0.0f;
  for (std::size_t i = from; i < to;) {
    const std::size_t tagEnd = TagEnd(text, i, markup);
    if (tagEnd != i) {
      i = tagEnd;
      continue;
    }
    width += advance(text[i]);
    ++i;
  }
  return width;
}

}  // namespace

std::vector<std::size_t> LineWrapper::LineStarts(std::u32string_view text, float width,
                                                 const Advance& advance, Markup markup) {
  std::vector<std::size_t> starts{0};
  const bool wraps = std::isfinite(width) && width > 0.0f && advance;
  std::size_t lineStart = 0;
  std::size_t wordStart = 0;  // first character after the line's last space; 0 = none yet
  bool hasSpace = false;
  float lineWidth = 0.0f;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (c == U'\n') {
      starts.push_back(i + 1);
      lineStart = i + 1;
      hasSpace = false;
      lineWidth = 0.0f;
      ++i;
      continue;
    }
    const std::size_t tagEnd = TagEnd(text, i, markup);
    if (tagEnd != i) {
      i = tagEnd;
      continue;
    }
    if (!wraps) {
      ++i;
      continue;
    }
    const float w = advance(c);
    if (IsBreakingSpace(c)) {
      // Spaces may hang past the edge; the next word starts a line instead.
      lineWidth += w;
      wordStart = i + 1;
      hasSpace = true;
      ++i;
      continue;
    }
    if (lineWidth + w > width && i > lineStart) {
      const std::size_t next = hasSpace && wordStart > lineStart ? wordStart : i;
      starts.push_back(next);
      lineStart = next;
      hasSpace = false;
      lineWidth = Width(text, next, i, advance, markup);
      continue;  // place this character again on the new line
    }
    lineWidth += w;
    ++i;
  }
  return starts;
}

}  // namespace text
