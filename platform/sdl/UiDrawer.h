// Draws the interface canvases over the scene, back to front: images (sprites, placeholders or
// plain colour, with fill amounts) and texts (the toolkit's line layout, rich-text colour,
// size and bold, drawn with the Persian and Latin fonts), faded by their canvas groups.
#pragma once

#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdl/DrawList.h"
#include "sdl/FontSet.h"
#include "sdl/QuadPainter.h"
#include "sdl/SceneScan.h"
#include "sdl/SpriteTextures.h"
#include "sdl/TextPainter.h"
#include "sdl/TextStyle.h"
#include "sdl/TtfTextMeasurer.h"

namespace sdl {

class UiDrawer {
 public:
  // fonts and text may be null: texts are then not drawn.
  UiDrawer(DrawList& list, SpriteTextures& sprites, FontSet* fonts, TextPainter* text)
      : list_(list), sprites_(sprites), fonts_(fonts), text_(text) {}

  void Draw(const SceneScan& scan, int width, int height);

  // The label's visible lines as styled spans (markup read and left out, line breaks dropped).
  static std::vector<std::vector<TextSpan>> Lines(const engine::Text& label, std::u32string_view text,
                                                  const engine::TextGenerator& layout, const TextStyle& base);
  // The outline of a filled image's visible part, in 0..1 of its rectangle (y up), as a fan
  // from the first point; empty when nothing shows.
  static std::vector<SDL_FPoint> FillOutline(const engine::Image& image);

 private:
  // Maps a canvas's world points to renderer pixels.
  struct Projection {
    const engine::Camera* camera = nullptr;  // null: screen-space canvas, world units are pixels
    int height = 0;
    SDL_FPoint operator()(engine::Vector3 world) const;
  };

  void DrawImage(const engine::Image& image, const Projection& to);
  void DrawPanel(const engine::Image& image, const Corners& corners, const PlaceholderStyle& style, SDL_Color tint);
  void DrawText(const engine::Text& label, const Projection& to);
  // The typing position of a focused field: a bar from bottom to top at x (label units).
  void DrawCaret(const engine::Text& label, const Projection& to, float x, float top, float bottom);

  DrawList& list_;
  SpriteTextures& sprites_;
  FontSet* fonts_;
  TextPainter* text_;
};

}  // namespace sdl
