// Sprite pictures from PNG files or placeholders.
#include "sdl/SpriteTextures.h"

#include <SDL2/SDL_image.h>

#include "engine/Debug.h"

namespace sdl {

const SpritePicture* SpriteTextures::Get(const engine::SpriteRef& sprite) {
  const std::string key = sprite.file ? "file:" + sprite.file->string() : "name:" + sprite.name;
  if (const auto it = entries_.find(key); it != entries_.end()) {
    return it->second.texture ? &it->second.picture : nullptr;
  }
  Entry entry;
  SurfacePtr surface;
  if (sprite.file) {
    surface.reset(IMG_Load(sprite.file->string().c_str()));
    // A broken file is reported once and drawn as the placeholder of its name.
    if (!surface) {
      engine::Debug::LogError("Front end: sprite " + sprite.file->string() +
                              " does not read as an image: " + IMG_GetError());
    }
  }
  if (!surface) {
    TTF_Font* font = fonts_ ? fonts_->Get(FontFace::Latin, FontWeight::Bold, kPlaceholderSize / 3) : nullptr;
    surface = PlaceholderArt::Draw(PlaceholderArt::StyleFor(sprite.name), kPlaceholderSize, font);
    entry.picture.placeholder = true;
  }
  if (surface) {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!entry.texture) {
      engine::Debug::LogError("Front end: no texture for sprite " + sprite.name + ": " + SDL_GetError());
    } else {
      SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      entry.picture.texture = entry.texture.get();
      entry.picture.width = surface->w;
      entry.picture.height = surface->h;
    }
  }
  const auto [it, added] = entries_.emplace(key, std::move(entry));
  return it->second.texture ? &it->second.picture : nullptr;
}

}  // namespace sdl
