// Where frames are drawn: a window scaled to fit the display, or an offscreen surface drawn by
// the software renderer (no display needed). Either way the renderer works in screen pixels
// of the chosen size, y down.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sdl/SdlHandles.h"
#include "sdl/SdlLibraries.h"

namespace sdl {

class RenderTarget {
 public:
  // Null when there is no display to open a window on (no video driver, or only a virtual
  // one); `whyNot` then says why in a few words.
  static std::unique_ptr<RenderTarget> OpenWindow(const std::string& title, int width, int height,
                                                  std::string& whyNot);
  // Null (logged) only when SDL or the surface cannot be made.
  static std::unique_ptr<RenderTarget> OpenOffscreen(int width, int height);

  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  bool hasWindow() const { return window_ != nullptr; }

  // Shows the frame (a window) or does nothing (offscreen: the surface already holds it).
  void Present();
  // Whether what was drawn stays until drawn over (offscreen, or a window drawn by SDL's
  // software renderer), so a frame may draw only what changed.
  bool keepsPicture() const;
  // How far, in screen pixels, around a change must be drawn again to cover it in the window.
  int ChangeMargin() const;
  // The frame as drawn so far, ARGB8888; null (logged) on failure.
  SurfacePtr ReadPixels() const;
  // Logged and false when the frame cannot be read or the file cannot be written.
  bool SavePng(const std::filesystem::path& file) const;

 private:
  struct Key {};

 public:
  explicit RenderTarget(Key) {}

 private:
  std::shared_ptr<SdlLibraries> libraries_;
  bool videoStarted_ = false;
  WindowPtr window_;
  SurfacePtr surface_;  // offscreen only
  RendererPtr renderer_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace sdl
