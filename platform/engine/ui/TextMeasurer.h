// The measurer text layout uses: a fixed-width one until the app installs a font-metric one.
#pragma once

#include <memory>

#include "engine/ui/ITextMeasurer.h"

namespace engine {

class TextMeasurer {
 public:
  static const ITextMeasurer& Get();
  // Null goes back to the fixed-width measurer. Returns the one it replaces (null when that
  // was the built-in one), so a test can put it back.
  static std::unique_ptr<ITextMeasurer> Install(std::unique_ptr<ITextMeasurer> measurer);
  // Changes each time a measurer is installed, so cached layouts know to redo themselves.
  static int generation();
};

}  // namespace engine
