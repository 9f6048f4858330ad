// An interface text label: the text, its font, size, style, line spacing, alignment, wrapping
// and best fit, and its layout through the installed text measurer. text() is virtual because
// labels that localise or shape their text for display override what the toolkit reads; every
// layout query reads text() afresh.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  // Dark grey, as new labels were.
  Text() { SetColor({0.19607843f, 0.19607843f, 0.19607843f, 1.0f}); }

  virtual std::string text() const { return text_; }
  // An empty value clears the text; another value replaces it.
  virtual void SetText(const std::string& value);

  // Font resource name ("Font/vazir/Vazir-Bold"); empty is the measurer's default font.
  const std::string& font() const { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  int fontSize() const { return fontSize_; }
  // At least 1.
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style) { fontStyle_ = style; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool value) { richText_ = value; }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode) { verticalOverflow_ = mode; }
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool value) { bestFit_ = value; }
  int resizeTextMinSize() const { return bestFitMin_; }
  void SetResizeTextMinSize(int size) { bestFitMin_ = size; }
  int resizeTextMaxSize() const { return bestFitMax_; }
  void SetResizeTextMaxSize(int size) { bestFitMax_ = size; }

  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
  // The current text laid out in the label's rectangle (cached until something changes).
  const TextGenerator& cachedTextGenerator() const;
  // Where each line of `text` would start in this label as it is set now, in code points.
  std::vector<std::size_t> LineStarts(std::u32string_view text) const;

  // The widest line unwrapped, and the height wrapped at the rectangle's width.
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  struct Cached {
    std::string text;
    TextGenerationSettings settings;
    int measurerGeneration = -1;
    TextGenerator generator;
    float preferred = 0.0f;
  };
  Vector2 RectSize() const;

  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
  int bestFitMin_ = 10;
  int bestFitMax_ = 40;
  mutable Cached layout_;
  mutable Cached preferredWidth_;
  mutable Cached preferredHeight_;
};

}  // namespace engine
