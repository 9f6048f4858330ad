// Sprite pictures from PNG files or placeholders.
#include "sdl/SpriteTextures.h"

#include <SDL2/SDL_image.h>

#include "engine/system/Debug.h"

namespace sdl {

// Both getters go through Find, which keys its cache by tone and by file path or name. On a miss
// it loads a surface, whitens it for the mask tone, uploads it as a texture and stores the
// outcome. Failures are stored too, so a sprite that could not be made is not tried again. The
// returned pointers lead into a map, whose elements stay put as others are added.
const SpritePicture* SpriteTextures::Get(const engine::SpriteRef& sprite) { return Find(sprite, Tone::AsDrawn); }

const SpritePicture* SpriteTextures::GetWhite(const engine::SpriteRef& sprite) { return Find(sprite, Tone::White); }

SurfacePtr SpriteTextures::Load(const engine::SpriteRef& sprite, Tone tone, bool& placeholder) {
  SurfacePtr surface;
  if (sprite.file) {
    if (SurfacePtr read{IMG_Load(sprite.file->string().c_str())}) {
      // One fixed 32-bit format lets Find whiten pixels with a plain mask. A failed conversion
      // leaves the surface null and falls through to the placeholder.
      surface.reset(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    } else if (tone == Tone::AsDrawn) {
      // A broken file is reported once and drawn as the placeholder of its name.
      engine::Debug::LogError("Front end: sprite " + sprite.file->string() +
                              " does not read as an image: " + IMG_GetError());
    }
  }
  placeholder = !surface;
  if (placeholder && !sprite.file && tone == Tone::AsDrawn) {
    engine::Debug::Log("Front end: sprite " + sprite.name + " has no picture, drawn as a placeholder");
  }
  if (placeholder) {
    TTF_Font* font = fonts_ ? fonts_->Get(FontFace::Latin, FontWeight::Bold, kPlaceholderSize / 3) : nullptr;
    surface = PlaceholderArt::Draw(PlaceholderArt::StyleFor(sprite.name), kPlaceholderSize, font);
  }
  return surface;
}

const SpritePicture* SpriteTextures::Find(const engine::SpriteRef& sprite, Tone tone) {
  // The prefixes keep a file and a name with the same text apart, and the white copy apart from
  // the drawn one.
  const std::string key = std::string(tone == Tone::White ? "white:" : "drawn:") +
                          (sprite.file ? "file:" + sprite.file->string() : "name:" + sprite.name);
  if (const auto it = entries_.find(key); it != entries_.end()) {
    // An entry without a texture is a remembered failure.
    return it->second.texture ? &it->second.picture : nullptr;
  }
  Entry entry;
  bool placeholder = false;
  SurfacePtr surface = Load(sprite, tone, placeholder);
  if (surface && tone == Tone::White) {
    SDL_LockSurface(surface.get());
    for (int y = 0; y < surface->h; ++y) {
      // Rows are stepped by pitch because they may be padded beyond the picture's width.
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) row[x] |= 0x00FFFFFFu;  // ARGB8888: alpha stays
    }
    SDL_UnlockSurface(surface.get());
  }
  if (surface) {
    entry.texture.reset(SDL_CreateTextureFromSurface(list_.renderer(), surface.get()));
    list_.NoteTextureChange();
    if (!entry.texture) {
      engine::Debug::LogError("Front end: no texture for sprite " + sprite.name + ": " + SDL_GetError());
    } else {
      SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      entry.picture = {entry.texture.get(), surface->w, surface->h, placeholder, sprite.pixelsPerUnit};
    }
  }
  // Moving the entry keeps the texture's address, so the raw pointer in its picture stays valid.
  const auto [it, added] = entries_.emplace(key, std::move(entry));
  return it->second.texture ? &it->second.picture : nullptr;
}

}  // namespace sdl
