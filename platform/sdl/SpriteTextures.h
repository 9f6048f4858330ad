// Pictures of sprites for one renderer: the sprite's PNG when the resources hold one, otherwise
// its generated placeholder. Made on first use and kept.
#pragma once

#include <map>
#include <string>

#include <SDL2/SDL.h>

#include "engine/render/SpriteRef.h"
#include "sdl/DrawList.h"
#include "sdl/FontSet.h"
#include "sdl/PlaceholderArt.h"
#include "sdl/SdlHandles.h"

namespace sdl {

struct SpritePicture {
  SDL_Texture* texture = nullptr;  // owned by SpriteTextures
  int width = 0;
  int height = 0;
  bool placeholder = false;
  float pixelsPerUnit = 100.0f;  // the sprite's, for scenes
};

class SpriteTextures {
 public:
  // Placeholders are drawn at this many pixels a side.
  static constexpr int kPlaceholderSize = 128;

  // fonts may be null: placeholders then have no initials. Must go before the renderer does.
  SpriteTextures(DrawList& list, FontSet* fonts) : list_(list), fonts_(fonts) {}

  // Null only when not even a placeholder could be made (logged).
  const SpritePicture* Get(const engine::SpriteRef& sprite);
  // The sprite's shape in white, its alpha kept (what a sprite mask covers).
  const SpritePicture* GetWhite(const engine::SpriteRef& sprite);

 private:
  enum class Tone { AsDrawn, White };
  const SpritePicture* Find(const engine::SpriteRef& sprite, Tone tone);
  // Only the drawn tone reports a file that does not read.
  SurfacePtr Load(const engine::SpriteRef& sprite, Tone tone, bool& placeholder);

  DrawList& list_;
  FontSet* fonts_;
  struct Entry {
    TexturePtr texture;
    SpritePicture picture;
  };
  std::map<std::string, Entry> entries_;  // by tone and file, or by tone and name
};

}  // namespace sdl
