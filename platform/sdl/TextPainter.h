// Measures and draws lines of styled text with the font set, each character in a face that
// has it, left to right as given (the game hands over lines already in display order).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>

#include "sdl/DrawList.h"
#include "sdl/FontSet.h"
#include "sdl/SdlHandles.h"
#include "sdl/TextStyle.h"

namespace sdl {

struct LineMetrics {
  float width = 0.0f;
  float ascent = 0.0f;    // above the baseline
  float descent = 0.0f;   // below the baseline, positive
  float lineSkip = 0.0f;  // baseline to baseline
};

class TextPainter {
 public:
  // Pictures of runs are kept per renderer: destroy the painter before the renderer.
  explicit TextPainter(FontSet& fonts) : fonts_(fonts) {}

  // Sizes of the line drawn at `scale` pixels per label unit, in pixels. A line without
  // characters has the heights of `fallback`.
  LineMetrics Measure(const std::vector<TextSpan>& line, float scale, const TextStyle& fallback);

  // Draws the line from x at baseline y (renderer pixels); `alpha` (0..1) multiplies every
  // colour.
  void Draw(DrawList& list, const std::vector<TextSpan>& line, float x, float baseline,
            float scale, float alpha);

  // Forgets pictures of runs not drawn for a while; call once a frame.
  void EndFrame();

 private:
  TTF_Font* FontOf(const TextRun& run, float scale);

  struct Cached {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    uint64_t lastFrame = 0;
  };
  using CacheKey = std::tuple<SDL_Renderer*, TTF_Font*, std::u32string, uint32_t>;
  // Shaping a run for its width is most of what measuring costs; kept like the pictures.
  struct Width {
    int width = 0;
    uint64_t lastFrame = 0;
  };
  using WidthKey = std::pair<TTF_Font*, std::u32string>;
  int RunWidth(TTF_Font* font, const std::u32string& text);

  FontSet& fonts_;
  std::map<CacheKey, Cached> cache_;
  std::map<WidthKey, Width> widths_;
  uint64_t frame_ = 0;
};

}  // namespace sdl
