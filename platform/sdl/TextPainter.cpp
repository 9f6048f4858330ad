// Runs per face, their metrics and their pictures, cached while they keep being drawn.
#include "sdl/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "encoding/Utf8.h"
#include "sdl/QuadPainter.h"

namespace sdl {
namespace {

// Pictures unused for this many frames are freed.
constexpr uint64_t kCacheFrames = 120;

// Measures and draws text run by run through two caches, one of widths and one of textures, both
// keyed by font and text. Each use stamps an entry with the current frame number, and EndFrame
// advances that number and drops entries left unused too long, so it has to run once a frame. The
// texture key also holds the renderer and this packed colour.
uint32_t PackColour(SDL_Color c) {
  return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a;
}

}  // namespace

TTF_Font* TextPainter::FontOf(const TextRun& run, float scale) {
  // The scale goes into the font size, so glyphs are made at their size on screen instead of being
  // stretched: size 14 at scale 2 asks for the pixel size of 28.
  return fonts_.Get(run.face, run.style.weight, FontSet::PixelSize(run.style.size * scale));
}

LineMetrics TextPainter::Measure(const std::vector<TextSpan>& line, float scale, const TextStyle& fallback) {
  LineMetrics m;
  auto takeHeights = [&m](TTF_Font* font) {
    m.ascent = std::max(m.ascent, static_cast<float>(TTF_FontAscent(font)));
    // SDL_ttf gives the descent as a negative number, so -5 is stored as 5.
    m.descent = std::max(m.descent, static_cast<float>(-TTF_FontDescent(font)));
    m.lineSkip = std::max(m.lineSkip, static_cast<float>(TTF_FontLineSkip(font)));
  };
  const std::vector<TextRun> runs = fonts_.Runs(line);
  for (const TextRun& run : runs) {
    TTF_Font* font = FontOf(run, scale);
    // Draw skips a run without a font in the same way, so measured and drawn widths agree.
    if (font == nullptr) continue;
    m.width += static_cast<float>(RunWidth(font, run.text));
    takeHeights(font);
  }
  if (runs.empty()) {
    if (TTF_Font* font = fonts_.Get(FontFace::Arabic, fallback.weight, FontSet::PixelSize(fallback.size * scale))) {
      takeHeights(font);
    }
  }
  return m;
}

int TextPainter::RunWidth(TTF_Font* font, const std::u32string& text) {
  auto it = widths_.find(WidthKey{font, text});
  if (it == widths_.end()) {
    Width made;
    int h = 0;
    // A failed measurement is cached as width 0 and is not tried again while the entry stays in
    // use.
    if (TTF_SizeUTF8(font, encoding::Utf8::Encode(text).c_str(), &made.width, &h) != 0) made.width = 0;
    it = widths_.emplace(WidthKey{font, text}, made).first;
  }
  it->second.lastFrame = frame_;
  return it->second.width;
}

void TextPainter::Draw(DrawList& list, const std::vector<TextSpan>& line, float x,
                       float baseline, float scale, float alpha) {
  const SDL_FPoint at{x, baseline};
  // A NaN would pass through the clamp and reach lround, so it is refused first.
  if (!std::isfinite(alpha) || !QuadPainter::Drawable({&at, 1})) return;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (const TextRun& run : fonts_.Runs(line)) {
    TTF_Font* font = FontOf(run, scale);
    if (font == nullptr) continue;
    // Drawn opaque and faded by alpha modulation, so a fading label keeps its pictures.
    const SDL_Color opaque{run.style.colour.r, run.style.colour.g, run.style.colour.b, 255};
    const auto alphaMod = static_cast<Uint8>(std::lround(alpha * static_cast<float>(run.style.colour.a)));
    SDL_Renderer* renderer = list.renderer();
    const CacheKey key{renderer, font, run.text, PackColour(opaque)};
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      Cached made;
      const std::string utf8 = encoding::Utf8::Encode(run.text);
      SurfacePtr picture(TTF_RenderUTF8_Blended(font, utf8.c_str(), opaque));
      if (picture) {
        made.texture.reset(SDL_CreateTextureFromSurface(renderer, picture.get()));
        list.NoteTextureChange();
        made.width = picture->w;
        made.height = picture->h;
      }
      // A run of spaces has no picture; it still takes its width.
      if (!made.texture) TTF_SizeUTF8(font, utf8.c_str(), &made.width, &made.height);
      it = cache_.emplace(key, std::move(made)).first;
    }
    Cached& cached = it->second;
    cached.lastFrame = frame_;
    // A fully faded run still keeps its picture in use and moves x on; just the copy is left out.
    if (cached.texture && alphaMod > 0) {
      list.SetTextureBlendMode(cached.texture.get(), SDL_BLENDMODE_BLEND);
      list.SetTextureAlphaMod(cached.texture.get(), alphaMod);
      // The picture's top edge lies one ascent above the baseline.
      const SDL_FRect to{x, baseline - static_cast<float>(TTF_FontAscent(font)),
                         static_cast<float>(cached.width), static_cast<float>(cached.height)};
      list.CopyF(cached.texture.get(), to);
    }
    x += static_cast<float>(cached.width);
  }
}

void TextPainter::EndFrame() {
  ++frame_;
  // An entry last used in frame 10 survives at frame 130 and goes at 131, where the difference is
  // 121.
  std::erase_if(cache_, [this](const auto& entry) { return frame_ - entry.second.lastFrame > kCacheFrames; });
  std::erase_if(widths_, [this](const auto& entry) { return frame_ - entry.second.lastFrame > kCacheFrames; });
}

}  // namespace sdl
