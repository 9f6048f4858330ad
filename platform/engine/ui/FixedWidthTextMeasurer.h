// Text metrics without fonts: every character is the same fraction of the font size wide and
// every line the same fraction tall, whatever the font and style, so tests can predict layout.
#pragma once

#include "engine/ui/ITextMeasurer.h"

namespace engine {

class FixedWidthTextMeasurer : public ITextMeasurer {
 public:
  // At size 20 with the defaults a character is 10 wide and a line 20 tall.
  explicit FixedWidthTextMeasurer(float advancePerSize = 0.5f, float lineHeightPerSize = 1.0f)
      : advance_(advancePerSize), lineHeight_(lineHeightPerSize) {}

  float Advance(std::u32string_view characters, const FontFace& face) const override {
    return static_cast<float>(characters.size()) * advance_ * static_cast<float>(face.size);
  }
  float LineHeight(const FontFace& face) const override {
    return lineHeight_ * static_cast<float>(face.size);
  }

 private:
  float advance_;
  float lineHeight_;
};

}  // namespace engine
