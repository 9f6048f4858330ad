// SDL core, fonts and PNG images, started once for all their users.
#include "sdl/SdlLibraries.h"

#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "engine/system/Debug.h"

namespace sdl {
namespace {

std::weak_ptr<SdlLibraries>& Current() {
  static std::weak_ptr<SdlLibraries> current;
  return current;
}

}  // namespace

SdlLibraries::SdlLibraries(Key) {
  if (TTF_Init() == 0) {
    fonts_ = true;
  } else {
    engine::Debug::LogError(std::string("Front end: the font library did not start: ") + TTF_GetError());
  }
  images_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!images_) {
    engine::Debug::LogWarning(std::string("Front end: PNG support did not start: ") + IMG_GetError());
  }
}

SdlLibraries::~SdlLibraries() {
  if (images_) IMG_Quit();
  if (fonts_) TTF_Quit();
  SDL_Quit();
}

std::shared_ptr<SdlLibraries> SdlLibraries::Use() {
  if (auto live = Current().lock()) return live;
  // No subsystem here: video and audio are started by the parts that need a device.
  if (SDL_Init(0) != 0) {
    engine::Debug::LogError(std::string("Front end: SDL did not start: ") + SDL_GetError());
    return nullptr;
  }
  auto made = std::make_shared<SdlLibraries>(Key{});
  Current() = made;
  return made;
}

}  // namespace sdl
