// Window and offscreen surface set-up, and reading frames back into PNG files.
#include "sdl/RenderTarget.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include <SDL2/SDL_image.h>

#include "engine/system/Debug.h"

namespace sdl {
namespace {

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
// Share of the display a window may take, leaving room for panels and title bars.
constexpr float kDisplayShare = 0.9f;

// Drivers SDL offers where nobody can see a window.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

bool IsVirtualDriver(std::string_view name) {
  constexpr std::array<std::string_view, 3> kVirtual{"dummy", "offscreen", "evdev"};
  return std::find(kVirtual.begin(), kVirtual.end(), name) != kVirtual.end();
}

bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// An OpenGL renderer whose GL draws on the processor (Mesa's llvmpipe where there is no
// graphics card, as under Xvfb): there SDL's own software renderer costs a fraction of it, and
// its picture stays in the window between frames, so a frame can be drawn again in parts.
bool IsGlOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  const std::string_view name = info.name;
  if (name != "opengl" && name != "opengles2") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (text == nullptr) return false;
  std::string lower(reinterpret_cast<const char*>(text));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "swrast", "software rasterizer"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&lower](std::string_view word) { return lower.find(word) != std::string::npos; });
}

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const std::string& title, int width,
                                                       int height, std::string& whyNot) {
  // Asked with no display at all, SDL would try every driver, and some print complaints of
  // their own; a chosen driver is left to SDL.
  if (!IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  auto target = std::make_unique<RenderTarget>(Key{});
  target->libraries_ = SdlLibraries::Use();
  if (!target->libraries_) {
    whyNot = "SDL did not start";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    whyNot = std::string("no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  target->videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || IsVirtualDriver(driver)) {
    whyNot = std::string("no display (video driver ") + (driver ? driver : "none") + ")";
    return nullptr;
  }

  // A phone screen is taller than most desktops: show it scaled down, keeping its shape.
  float scale = 1.0f;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    scale = std::min({1.0f, kDisplayShare * static_cast<float>(usable.w) / static_cast<float>(width),
                      kDisplayShare * static_cast<float>(usable.h) / static_cast<float>(height)});
  }
  const int windowWidth = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
  const int windowHeight = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
  target->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!target->window_) {
    whyNot = std::string("the window did not open (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  target->renderer_.reset(SDL_CreateRenderer(target->window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
  // A driver asked for by name (SDL_RENDER_DRIVER) is kept.
  if (target->renderer_ && !IsSet("SDL_RENDER_DRIVER") && IsGlOnTheProcessor(target->renderer_.get())) {
    target->renderer_.reset();
    // The window's own pixels, not a texture that GL would show again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    target->renderer_.reset(SDL_CreateRenderer(target->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!target->renderer_) {
    target->renderer_.reset(SDL_CreateRenderer(target->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!target->renderer_) {
    whyNot = std::string("no renderer for the window (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The game draws in screen pixels; SDL scales them to the window and maps the mouse back.
  SDL_RenderSetLogicalSize(target->renderer_.get(), width, height);
  target->width_ = width;
  target->height_ = height;
  return target;
}

std::unique_ptr<RenderTarget> RenderTarget::OpenOffscreen(int width, int height) {
  auto target = std::make_unique<RenderTarget>(Key{});
  target->libraries_ = SdlLibraries::Use();
  if (!target->libraries_) return nullptr;
  target->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
  if (!target->surface_) {
    engine::Debug::LogError(std::string("Front end: no offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  target->renderer_.reset(SDL_CreateSoftwareRenderer(target->surface_.get()));
  if (!target->renderer_) {
    engine::Debug::LogError(std::string("Front end: no software renderer: ") + SDL_GetError());
    return nullptr;
  }
  target->width_ = width;
  target->height_ = height;
  return target;
}

RenderTarget::~RenderTarget() {
  renderer_.reset();
  window_.reset();
  surface_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderTarget::Present() {
  if (window_) SDL_RenderPresent(renderer_.get());
}

bool RenderTarget::keepsPicture() const {
  // A GL back buffer holds nothing certain once shown; a surface keeps what was drawn.
  return surface_ != nullptr || (window_ && IsSoftware(renderer_.get()));
}

int RenderTarget::ChangeMargin() const {
  float x = 1.0f;
  float y = 1.0f;
  SDL_RenderGetScale(renderer_.get(), &x, &y);
  const float smaller = std::min(x, y);
  // Two window pixels around every change, in screen pixels, and one for rounding.
  return smaller > 0.0f ? static_cast<int>(std::ceil(2.0f / std::min(smaller, 1.0f))) + 1 : 3;
}

SurfacePtr RenderTarget::ReadPixels() const {
  if (surface_) {
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface_.get(), kPixelFormat, 0));
  }
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, outputWidth, outputHeight, 32, kPixelFormat));
  if (!pixels || SDL_RenderReadPixels(renderer_.get(), nullptr, kPixelFormat, pixels->pixels,
                                      pixels->pitch) != 0) {
    engine::Debug::LogError(std::string("Front end: the frame could not be read: ") + SDL_GetError());
    return nullptr;
  }
  // A window scaled to fit the desktop still gives a frame of the game's size.
  if (outputWidth == width_ && outputHeight == height_) return pixels;
  SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, kPixelFormat));
  if (!sized || SDL_BlitScaled(pixels.get(), nullptr, sized.get(), nullptr) != 0) {
    engine::Debug::LogError(std::string("Front end: the frame could not be scaled: ") + SDL_GetError());
    return nullptr;
  }
  return sized;
}

bool RenderTarget::SavePng(const std::filesystem::path& file) const {
  const SurfacePtr pixels = ReadPixels();
  if (!pixels) return false;
  if (IMG_SavePNG(pixels.get(), file.string().c_str()) != 0) {
    engine::Debug::LogError("Front end: the frame could not be written to " + file.string() + ": " +
                            IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace sdl
