// How wide text is and how tall its lines are in a font: the one thing text layout asks of
// fonts. The app installs a font-metric measurer; tests use a fixed-width one.
#pragma once

#include <string_view>

#include "engine/ui/FontFace.h"

namespace engine {

class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // Width of the characters set one after another (no line breaks among them).
  virtual float Advance(std::u32string_view characters, const FontFace& face) const = 0;
  // Distance from one baseline to the next at line spacing 1.
  virtual float LineHeight(const FontFace& face) const = 0;
};

}  // namespace engine
