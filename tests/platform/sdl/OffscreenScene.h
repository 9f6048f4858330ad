// Test helpers for drawing tests: a 360 x 640 screen drawn offscreen through the front end,
// a camera 64 pixels to the unit, scene and interface objects, and pixel reads.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdl/FrontEnd.h"
#include "sdl/PlaceholderArt.h"
#include "support/EngineFixture.h"

namespace sdl_test {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
// The background where nothing is drawn.
constexpr SDL_Color kBackground{24, 26, 32, 255};

inline bool Near(SDL_Color a, SDL_Color b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(SDL_Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Pictures with their own shape, as a game's table would give them: the tests read colours
// inside those shapes.
inline sdl::PlaceholderRules SceneTestLooks() {
  using sdl::NameMatch;
  using sdl::PlaceholderKind;
  using sdl::PlaceholderShape;
  return {
      {NameMatch::Exact, "red", "", PlaceholderKind::Piece, PlaceholderShape::Square, {225, 30, 40, 255}, {}},
      {NameMatch::Exact, "green", "", PlaceholderKind::Piece, PlaceholderShape::Circle, {46, 184, 76, 255}, {}},
      {NameMatch::Exact, "blue", "", PlaceholderKind::Piece, PlaceholderShape::Diamond, {30, 100, 235, 255}, {}},
      {NameMatch::Exact, "yellow", "", PlaceholderKind::Piece, PlaceholderShape::Pentagon, {250, 225, 20, 255}, {}},
  };
}

class OffscreenScene : public testing_support::EngineFixture {
 protected:
  OffscreenScene() {
    engine::Screen::SetResolution(kWidth, kHeight);
    auto& go = engine::GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 0, -10});
    camera = &go.AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);  // 10 units over 640 pixels
    frontEnd = sdl::FrontEnd::Start({sdl::Presentation::Offscreen, "test", std::nullopt, SceneTestLooks()});
  }
  ~OffscreenScene() override {
    frontEnd.reset();
    sdl::PlaceholderArt::SetRules({});
    engine::Screen::Reset();
  }

  static engine::SpriteRenderer& MakeSprite(const std::string& sprite, engine::Vector3 at, int order = 0) {
    auto& go = engine::GameObject::Create(sprite);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(engine::SpriteRef{sprite, std::nullopt});
    r.SetSortingOrder(order);
    return r;
  }

  static engine::Canvas& MakeCanvas() {
    auto& go = engine::GameObject::Create<engine::RectTransform>("Canvas");
    return go.AddComponent<engine::Canvas>();
  }

  // A rectangle `size` big with its centre `position` from the parent's centre.
  static engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                         engine::Vector2 position, engine::Vector2 size) {
    auto& go = engine::GameObject::Create<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(go.transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }

  // Runs a frame (canvases fit the screen and lay out) and draws it.
  SDL_Surface* Render() {
    Step();
    frontEnd->DrawFrame();
    pixels = frontEnd->ReadPixels();
    return pixels.get();
  }

  // The drawn colour at a world point seen by the camera.
  SDL_Color AtWorld(engine::Vector3 world) const {
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    return AtScreen(s.x, s.y);
  }
  // At screen pixels, origin bottom-left as the engine counts them.
  SDL_Color AtScreen(float x, float y) const {
    const int px = static_cast<int>(x);
    const int py = kHeight - 1 - static_cast<int>(y);
    SDL_Color c{};
    if (!pixels || px < 0 || py < 0 || px >= pixels->w || py >= pixels->h) return c;
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + py * pixels->pitch);
    SDL_GetRGBA(row[px], pixels->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // Pixels brighter than `level` on every channel in a screen rectangle (origin bottom-left).
  int BrightIn(float x0, float y0, float x1, float y1, int level = 170) const {
    int n = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
        const SDL_Color c = AtScreen(static_cast<float>(x), static_cast<float>(y));
        if (c.r > level && c.g > level && c.b > level) ++n;
      }
    }
    return n;
  }

  static SDL_Color Fill(const std::string& sprite) { return sdl::PlaceholderArt::StyleFor(sprite).fill; }

  engine::Camera* camera = nullptr;
  std::unique_ptr<sdl::FrontEnd> frontEnd;
  sdl::SurfacePtr pixels;
};

}  // namespace sdl_test
