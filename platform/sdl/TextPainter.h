// Measures and draws lines of styled text with the font set: each character goes to the face
// that has it (Persian letters to the Arabic face, Latin letters to the Latin one; spaces,
// digits and punctuation stay with their neighbours), and a line is drawn left to right as given.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <SDL2/SDL.h>

#include "sdl/FontSet.h"
#include "sdl/RichText.h"
#include "sdl/SdlHandles.h"

namespace sdl {

struct TextRun {
  FontFace face = FontFace::Arabic;
  TextStyle style;
  std::u32string text;
};

struct LineMetrics {
  float width = 0.0f;
  float ascent = 0.0f;   // above the baseline
  float descent = 0.0f;  // below the baseline, positive
  float lineSkip = 0.0f;  // baseline to baseline
};

class TextPainter {
 public:
  explicit TextPainter(FontSet& fonts) : fonts_(fonts) {}

  // The line split into runs of one face and one style.
  std::vector<TextRun> Runs(const std::vector<TextSpan>& line);
  // Sizes of the line drawn at `scale` pixels per label unit. An empty line still has the
  // height of its first style (or of `fallback` when it has no span).
  LineMetrics Measure(const std::vector<TextSpan>& line, float scale, const TextStyle& fallback);
  // Advance width of one character in a style at a scale, for the line wrapper.
  float Advance(char32_t c, const TextStyle& style, float scale);

  // Draws the line from x at baseline y (renderer pixels); `alpha` (0..1) multiplies every
  // colour.
  void Draw(SDL_Renderer* renderer, const std::vector<TextSpan>& line, float x, float baseline,
            float scale, float alpha);

  // Forgets pictures of runs not drawn for a while; call once a frame.
  void EndFrame();

 private:
  FontFace FaceFor(char32_t c, FontFace neighbour);
  static bool IsArabicLetter(char32_t c);
  TTF_Font* FontOf(const TextRun& run, float scale);

  struct Cached {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    uint64_t lastFrame = 0;
  };
  using CacheKey = std::tuple<SDL_Renderer*, TTF_Font*, std::u32string, uint32_t>;

  FontSet& fonts_;
  std::map<CacheKey, Cached> cache_;
  uint64_t frame_ = 0;
};

}  // namespace sdl
