// The interface toolkit's text measurer on the front end's fonts, so labels lay out with the
// widths and line heights they are drawn with. The font's resource name is not used: every
// label draws with the Persian face and its Latin fallback.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/ITextMeasurer.h"
#include "sdl/FontSet.h"

namespace sdl {

class TtfTextMeasurer : public engine::ITextMeasurer {
 public:
  explicit TtfTextMeasurer(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}

  float Advance(std::u32string_view characters, const engine::FontFace& face) const override;
  float LineHeight(const engine::FontFace& face) const override;

  static FontWeight WeightOf(engine::FontStyle style);

 private:
  std::shared_ptr<FontSet> fonts_;
};

}  // namespace sdl
