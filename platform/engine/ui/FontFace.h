// A font by resource name ("Font/vazir/Vazir-Bold"), at a pixel size and style.
#pragma once

#include <string>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct FontFace {
  std::string font;
  int size = 14;
  FontStyle style = FontStyle::Normal;

  bool operator==(const FontFace&) const = default;
};

}  // namespace engine
