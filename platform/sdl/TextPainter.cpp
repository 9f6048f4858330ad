// Runs per face, their metrics and their pictures, cached while they keep being drawn.
#include "sdl/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "text/Utf8.h"

namespace sdl {
namespace {

// Pictures unused for this many frames are freed.
constexpr uint64_t kCacheFrames = 120;

int PixelSize(float size, float scale) {
  return std::clamp(static_cast<int>(std::lround(size * scale)), 1, FontSet::kMaxSize);
}

uint32_t PackColour(SDL_Color c) {
  return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a;
}

}  // namespace

bool TextPainter::IsArabicLetter(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
         (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

FontFace TextPainter::FaceFor(char32_t c, FontFace neighbour) {
  if (IsArabicLetter(c)) return FontFace::Arabic;
  const bool arabicHas = fonts_.Provides(FontFace::Arabic, c);
  const bool latinHas = fonts_.Provides(FontFace::Latin, c);
  if (!arabicHas) return latinHas ? FontFace::Latin : FontFace::Arabic;
  if (!latinHas) return FontFace::Arabic;
  return neighbour;  // both have it: a space or a digit goes with the text around it
}

std::vector<TextRun> TextPainter::Runs(const std::vector<TextSpan>& line) {
  // The face of the first letter that only one face has starts the line.
  FontFace face = FontFace::Arabic;
  for (const TextSpan& span : line) {
    bool found = false;
    for (const char32_t c : span.text) {
      if (IsArabicLetter(c) || !fonts_.Provides(FontFace::Arabic, c)) {
        face = FaceFor(c, face);
        found = true;
        break;
      }
    }
    if (found) break;
  }
  std::vector<TextRun> runs;
  for (const TextSpan& span : line) {
    for (const char32_t c : span.text) {
      face = FaceFor(c, face);
      if (runs.empty() || runs.back().face != face || !(runs.back().style == span.style)) {
        runs.push_back({face, span.style, U""});
      }
      runs.back().text += c;
    }
  }
  return runs;
}

TTF_Font* TextPainter::FontOf(const TextRun& run, float scale) {
  return fonts_.Get(run.face, run.style.weight, PixelSize(run.style.size, scale));
}

LineMetrics TextPainter::Measure(const std::vector<TextSpan>& line, float scale,
                                 const TextStyle& fallback) {
  LineMetrics m;
  auto takeHeights = [&m](TTF_Font* font) {
    m.ascent = std::max(m.ascent, static_cast<float>(TTF_FontAscent(font)));
    m.descent = std::max(m.descent, static_cast<float>(-TTF_FontDescent(font)));
    m.lineSkip = std::max(m.lineSkip, static_cast<float>(TTF_FontLineSkip(font)));
  };
  const std::vector<TextRun> runs = Runs(line);
  for (const TextRun& run : runs) {
    TTF_Font* font = FontOf(run, scale);
    if (font == nullptr) continue;
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text::Utf8::Encode(run.text).c_str(), &w, &h) == 0) {
      m.width += static_cast<float>(w);
    }
    takeHeights(font);
  }
  if (runs.empty()) {
    const TextStyle& style = line.empty() ? fallback : line.front().style;
    if (TTF_Font* font = fonts_.Get(FontFace::Arabic, style.weight, PixelSize(style.size, scale))) {
      takeHeights(font);
    }
  }
  return m;
}

float TextPainter::Advance(char32_t c, const TextStyle& style, float scale) {
  const FontFace face = FaceFor(c, FontFace::Arabic);
  TTF_Font* font = fonts_.Get(face, style.weight, PixelSize(style.size, scale));
  int advance = 0;
  if (font == nullptr || TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr,
                                            nullptr, nullptr, &advance) != 0) {
    return 0.0f;
  }
  return static_cast<float>(advance);
}

void TextPainter::Draw(SDL_Renderer* renderer, const std::vector<TextSpan>& line, float x,
                       float baseline, float scale, float alpha) {
  const auto alphaMod = static_cast<Uint8>(std::clamp(std::lround(alpha * 255.0f), 0L, 255L));
  if (alphaMod == 0) return;
  for (const TextRun& run : Runs(line)) {
    TTF_Font* font = FontOf(run, scale);
    if (font == nullptr) continue;
    const CacheKey key{renderer, font, run.text, PackColour(run.style.colour)};
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      Cached made;
      const std::string utf8 = text::Utf8::Encode(run.text);
      SurfacePtr picture(TTF_RenderUTF8_Blended(font, utf8.c_str(), run.style.colour));
      if (picture) {
        made.texture.reset(SDL_CreateTextureFromSurface(renderer, picture.get()));
        made.width = picture->w;
        made.height = picture->h;
      }
      // A run of spaces has no picture; it still takes its width.
      if (!made.texture) TTF_SizeUTF8(font, utf8.c_str(), &made.width, &made.height);
      it = cache_.emplace(key, std::move(made)).first;
    }
    Cached& cached = it->second;
    cached.lastFrame = frame_;
    if (cached.texture) {
      SDL_SetTextureBlendMode(cached.texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureAlphaMod(cached.texture.get(), alphaMod);
      const SDL_FRect to{x, baseline - static_cast<float>(TTF_FontAscent(font)),
                         static_cast<float>(cached.width), static_cast<float>(cached.height)};
      SDL_RenderCopyF(renderer, cached.texture.get(), nullptr, &to);
    }
    x += static_cast<float>(cached.width);
  }
}

void TextPainter::EndFrame() {
  ++frame_;
  std::erase_if(cache_, [this](const auto& entry) { return frame_ - entry.second.lastFrame > kCacheFrames; });
}

}  // namespace sdl
