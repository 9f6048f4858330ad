// Lays a text out for a box: where each line starts, how wide and tall each line is, the size
// best fit chose, and the preferred width and height. Lines break after '\n' and before a
// word that would pass the box's width; the spaces before it stay on the line above; a word
// wider than a whole line is cut between characters. Rich-text markup takes no room.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
// Whether "<...>" markup is read as rich text or shown as it stands.
enum class RichTextMode { Off, On };
enum class BestFit { Off, On };

struct TextGenerationSettings {
  std::string font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  RichTextMode richText = RichTextMode::On;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  // The box: width for wrapping and best fit, height for truncation and best fit.
  Vector2 generationExtents;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Best fit takes the largest size from max down to min at which the text fits the box.
  BestFit resizeTextForBestFit = BestFit::Off;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  bool operator==(const TextGenerationSettings&) const = default;
};

struct TextLine {
  std::size_t start = 0;  // code point index of the line's first character (markup included)
  float width = 0.0f;     // without the spaces a wrap left at its end
  float height = 0.0f;    // of the tallest character on it (the base size when it has none)
  float top = 0.0f;       // distance of its top below the top of the laid-out block
};

class TextGenerator {
 public:
  void Populate(std::u32string_view text, const TextGenerationSettings& settings);

  // Every text has at least one line; with vertical truncation only the lines that fit the
  // box (and always the first).
  const std::vector<TextLine>& lines() const { return lines_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  std::vector<std::size_t> LineStarts() const;
  // Code points up to the first line cut off by truncation (the whole text when none is).
  std::size_t characterCountVisible() const { return visible_; }
  int fontSizeUsedForBestFit() const { return sizeUsed_; }
  // The widest line, and the block's height: every line but the last spaced by the line
  // spacing, plus the last line's height.
  float width() const { return width_; }
  float height() const { return height_; }

  // At the settings' font size, without truncation or best fit: the widest line with no
  // wrapping, and the height when wrapped at the settings' width.
  static float GetPreferredWidth(std::u32string_view text, const TextGenerationSettings& settings);
  static float GetPreferredHeight(std::u32string_view text, const TextGenerationSettings& settings);

 private:
  void Layout(std::u32string_view text, const TextGenerationSettings& settings, int size);
  bool Fits(const TextGenerationSettings& settings) const;

  std::vector<TextLine> lines_;
  std::size_t visible_ = 0;
  int sizeUsed_ = 0;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace engine
