// Start-up and shut-down of SDL, SDL_ttf and SDL_image, shared by every part of the front end
// that needs them: the libraries stay up while any holder of a Use() token is alive.
#pragma once

#include <memory>

namespace sdl {

class SdlLibraries {
 public:
  // Null (logged) when SDL itself cannot start; font or image start-up failures are logged
  // and leave those parts unavailable.
  static std::shared_ptr<SdlLibraries> Use();

  bool fonts() const { return fonts_; }

  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

 private:
  struct Key {};

 public:
  explicit SdlLibraries(Key);

 private:
  bool fonts_ = false;
  bool images_ = false;
};

}  // namespace sdl
