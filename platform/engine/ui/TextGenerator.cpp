// Measuring characters through the installed measurer and breaking lines.
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {

// Turns text into positioned lines in three passes. Measure gives each code point a kind, an
// advance and a line height; BreakLines walks those to find where lines start; Layout sums widths
// and heights, stacks the lines and drops those that do not fit. The passes share code point
// indices, so markup keeps its entries and merely adds no width. Populate is the way in, running
// Layout once, or repeatedly while best fit searches for a size. Each Layout run overwrites the
// generator's previous results.
enum class Kind { Markup, Newline, Space, Char };

struct Glyph {
  Kind kind = Kind::Char;
  float advance = 0.0f;
  float lineHeight = 0.0f;
};

// The no-break space U+00A0 is not listed, so it is measured as an ordinary character and keeps
// its neighbours on one line.
bool IsBreakingSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u200B' || (c >= U'\u2000' && c <= U'\u200A') ||
         c == U'\u3000';
}

FontStyle Combine(bool bold, bool italic) {
  if (bold && italic) return FontStyle::BoldAndItalic;
  if (bold) return FontStyle::Bold;
  return italic ? FontStyle::Italic : FontStyle::Normal;
}

// What each code point contributes, with the faces that markup selects.
std::vector<Glyph> Measure(std::u32string_view text, const TextGenerationSettings& settings,
                           int baseSize) {
  const ITextMeasurer& measurer = TextMeasurer::Get();
  std::vector<Glyph> glyphs(text.size());
  const std::vector<RichTextTag> tags =
      settings.richText == RichTextMode::On ? RichText::Parse(text) : std::vector<RichTextTag>{};
  const bool baseBold =
      settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
  const bool baseItalic =
      settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;
  // Counters rather than flags, so after two nested bold tags the first closing tag leaves the
  // text bold. Sizes form a stack, so closing one returns to the size around it, or to baseSize.
  int bold = 0;
  int italic = 0;
  std::vector<int> sizes;
  std::size_t nextTag = 0;
  FontFace face{settings.font, baseSize, settings.fontStyle};
  for (std::size_t i = 0; i < text.size();) {
    // Tags are taken strictly in order, so they must be sorted by start and not overlap; one that
    // began before i would never match and would hold up all later ones.
    if (nextTag < tags.size() && tags[nextTag].start == i) {
      const RichTextTag& tag = tags[nextTag++];
      const int step = tag.closing ? -1 : 1;
      switch (tag.kind) {
        case RichTextTag::Kind::Bold:
          bold += step;
          break;
        case RichTextTag::Kind::Italic:
          italic += step;
          break;
        case RichTextTag::Kind::Size:
          if (tag.closing) {
            sizes.pop_back();
          } else {
            sizes.push_back(tag.size);
          }
          break;
        case RichTextTag::Kind::Color:
          break;
      }
      face.size = sizes.empty() ? baseSize : sizes.back();
      face.style = Combine(baseBold || bold > 0, baseItalic || italic > 0);
      for (std::size_t k = tag.start; k < tag.end; ++k) glyphs[k].kind = Kind::Markup;
      i = tag.end;
      continue;
    }
    const char32_t c = text[i];
    Glyph& g = glyphs[i];
    if (c == U'\n') {
      g.kind = Kind::Newline;
    } else {
      g.kind = IsBreakingSpace(c) ? Kind::Space : Kind::Char;
      // A carriage return takes no width but still counts as a character with a line height.
      g.advance = c == U'\r' ? 0.0f : measurer.Advance(text.substr(i, 1), face);
      g.lineHeight = measurer.LineHeight(face);
    }
    ++i;
  }
  return glyphs;
}

// Index of the first character of every line.
std::vector<std::size_t> BreakLines(const std::vector<Glyph>& glyphs, float width, bool wraps) {
  std::vector<std::size_t> starts{0};
  std::size_t lineStart = 0;
  std::size_t wordStart = 0;
  bool hasSpace = false;
  float lineWidth = 0.0f;
  int placed = 0;  // characters and spaces on the line so far
  for (std::size_t i = 0; i < glyphs.size();) {
    const Glyph& g = glyphs[i];
    if (g.kind == Kind::Newline) {
      starts.push_back(i + 1);
      lineStart = i + 1;
      hasSpace = false;
      lineWidth = 0.0f;
      placed = 0;
      ++i;
      continue;
    }
    // Without wrapping only newlines start lines, so widths need not be tracked here.
    if (g.kind == Kind::Markup || !wraps) {
      ++i;
      continue;
    }
    if (g.kind == Kind::Space) {
      // Spaces may hang past the edge; the next word starts a line instead.
      lineWidth += g.advance;
      wordStart = i + 1;
      hasSpace = true;
      ++placed;
      ++i;
      continue;
    }
    // Needing something already placed lets a character wider than the box take a line of its own;
    // without that test the loop would break before it forever.
    if (lineWidth + g.advance > width && placed > 0) {
      // With unit advances and width 5, "ab cdef" overflows at 'e' and restarts at 'c', index 3.
      // "abcdefg" has no space, so it is cut at 'f', index 5.
      const std::size_t next = hasSpace && wordStart > lineStart ? wordStart : i;
      starts.push_back(next);
      lineStart = next;
      hasSpace = false;
      lineWidth = 0.0f;
      placed = 0;
      // The part of the word already passed moves to the new line, so its width is counted again:
      // "cd" gives 2 before 'e' is retried.
      for (std::size_t k = next; k < i; ++k) {
        if (glyphs[k].kind == Kind::Char || glyphs[k].kind == Kind::Space) {
          lineWidth += glyphs[k].advance;
          ++placed;
        }
      }
      continue;  // place this character again on the new line
    }
    lineWidth += g.advance;
    ++placed;
    ++i;
  }
  return starts;
}

}  // namespace

void TextGenerator::Layout(std::u32string_view text, const TextGenerationSettings& settings,
                           int size) {
  sizeUsed_ = size;
  const std::vector<Glyph> glyphs = Measure(text, settings, size);
  const float boxWidth = settings.generationExtents.x;
  // A zero, negative or infinite width means no wrapping, rather than one character per line.
  const bool wraps = settings.horizontalOverflow == HorizontalWrapMode::Wrap &&
                     std::isfinite(boxWidth) && boxWidth > 0.0f;
  const std::vector<std::size_t> starts = BreakLines(glyphs, boxWidth, wraps);
  const float baseHeight =
      TextMeasurer::Get().LineHeight({settings.font, size, settings.fontStyle});

  lines_.clear();
  lines_.reserve(starts.size());
  for (std::size_t n = 0; n < starts.size(); ++n) {
    const std::size_t begin = starts[n];
    const std::size_t end = n + 1 < starts.size() ? starts[n + 1] : glyphs.size();
    const bool softBreak =
        end < glyphs.size() && (end == 0 || glyphs[end - 1].kind != Kind::Newline);
    TextLine line;
    line.start = begin;
    float trailingSpaces = 0.0f;
    for (std::size_t k = begin; k < end; ++k) {
      const Glyph& g = glyphs[k];
      if (g.kind == Kind::Char) {
        // Spaces are held back until another character follows, so inner spaces count, while those
        // at the end are left for the check after the loop.
        line.width += trailingSpaces + g.advance;
        trailingSpaces = 0.0f;
      } else if (g.kind == Kind::Space) {
        trailingSpaces += g.advance;
      }
      line.height = std::max(line.height, g.lineHeight);
    }
    // Only a wrap discards trailing spaces; a line ended by a newline or by the end of the text
    // keeps them in its width.
    if (!softBreak) line.width += trailingSpaces;
    // Newlines and markup have no height, so a blank line would otherwise collapse to zero.
    if (line.height <= 0.0f) line.height = baseHeight;
    lines_.push_back(line);
  }

  float top = 0.0f;
  for (TextLine& line : lines_) {
    line.top = top;
    top += line.height * settings.lineSpacing;
  }
  visible_ = text.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    // The first line stays however small the box is. With tops 0, 30 and 60, heights of 20 and a
    // box height of 50, two lines stay, since 30 + 20 just fits; the 0.001 absorbs float rounding.
    std::size_t kept = 1;
    while (kept < lines_.size() &&
           lines_[kept].top + lines_[kept].height <= settings.generationExtents.y + 0.001f) {
      ++kept;
    }
    if (kept < lines_.size()) {
      visible_ = lines_[kept].start;
      lines_.resize(kept);
    }
  }
  width_ = 0.0f;
  for (const TextLine& line : lines_) width_ = std::max(width_, line.width);
  // BreakLines returns at least one start, so there is always a last line. Its height is added
  // without line spacing: 60 + 20 = 80 for three such lines.
  height_ = lines_.back().top + lines_.back().height;
}

bool TextGenerator::Fits(const TextGenerationSettings& settings) const {
  if (height_ > settings.generationExtents.y + 0.001f) return false;
  // With wrapping on, only the height decides; otherwise the widest line must fit too.
  return settings.horizontalOverflow == HorizontalWrapMode::Wrap ||
         width_ <= settings.generationExtents.x + 0.001f;
}

void TextGenerator::Populate(std::u32string_view text, const TextGenerationSettings& settings) {
  if (settings.resizeTextForBestFit == BestFit::Off) {
    Layout(text, settings, settings.fontSize);
    return;
  }
  // Judge the fit on every line, then lay out the chosen size as asked.
  TextGenerationSettings whole = settings;
  // Truncation would drop the lines that do not fit, so the height Fits reads would no longer show
  // the overflow.
  whole.verticalOverflow = VerticalWrapMode::Overflow;
  // Taking the smaller of the two bounds copes with a minimum above the maximum, and the size
  // never goes below 1.
  const int low = std::max(1, std::min(settings.resizeTextMinSize, settings.resizeTextMaxSize));
  int chosen = low;
  // For 10 to 40 this tries 40 down to 11. Size 10 is the fallback and is used without a test,
  // even if the text overflows.
  for (int size = std::max(low, settings.resizeTextMaxSize); size > low; --size) {
    Layout(text, whole, size);
    if (Fits(settings)) {
      chosen = size;
      break;
    }
  }
  // Needed even after a successful try, because the search ignored the caller's vertical overflow
  // mode.
  Layout(text, settings, chosen);
}

std::vector<std::size_t> TextGenerator::LineStarts() const {
  std::vector<std::size_t> starts;
  starts.reserve(lines_.size());
  for (const TextLine& line : lines_) starts.push_back(line.start);
  return starts;
}

float TextGenerator::GetPreferredWidth(std::u32string_view text,
                                       const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  // Best fit would pick a size from the box, which must not influence the preferred width.
  s.resizeTextForBestFit = BestFit::Off;
  TextGenerator g;
  g.Populate(text, s);
  return g.width();
}

float TextGenerator::GetPreferredHeight(std::u32string_view text,
                                        const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  // Callers may pass a box height of 0, as Text does; truncation would then leave just the first
  // line.
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.resizeTextForBestFit = BestFit::Off;
  TextGenerator g;
  g.Populate(text, s);
  return g.height();
}

}  // namespace engine
