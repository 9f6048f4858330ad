// Widths and line heights from the fonts' glyph metrics.
#include "sdl/TtfTextMeasurer.h"

namespace sdl {

// Answers the toolkit's measuring calls from the shared font set. Bold and bold-italic both use
// the bold weight, other styles the regular one. A width is the plain sum of character advances,
// with no kerning added between them, and 0 for empty text.
FontWeight TtfTextMeasurer::WeightOf(engine::FontStyle style) {
  return style == engine::FontStyle::Bold || style == engine::FontStyle::BoldAndItalic ? FontWeight::Bold
                                                                                      : FontWeight::Regular;
}

float TtfTextMeasurer::Advance(std::u32string_view characters, const engine::FontFace& face) const {
  float width = 0.0f;
  for (const char32_t c : characters) {
    width += fonts_->Advance(c, WeightOf(face.style), static_cast<float>(face.size));
  }
  return width;
}

float TtfTextMeasurer::LineHeight(const engine::FontFace& face) const {
  return fonts_->LineSkip(WeightOf(face.style), static_cast<float>(face.size));
}

}  // namespace sdl
