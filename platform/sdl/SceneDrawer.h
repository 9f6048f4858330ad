// Draws the scene through each camera, lowest depth first: sprites, tile maps and particle
// sparks back to front by sorting group, layer and order, with sprite masks cutting the
// sprites that interact with them.
#pragma once

#include <optional>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/render/Camera.h"
#include "sdl/DrawList.h"
#include "sdl/QuadPainter.h"
#include "sdl/SceneScan.h"
#include "sdl/SdlHandles.h"
#include "sdl/SpriteTextures.h"

namespace sdl {

class SceneDrawer {
 public:
  // World size of a sprite picture: PNGs at this many pixels a unit; placeholders a board cell.
  static constexpr float kPixelsPerUnit = 100.0f;
  static constexpr float kPlaceholderUnits = 0.76f;

  SceneDrawer(DrawList& list, SpriteTextures& sprites) : list_(list), sprites_(sprites) {}

  // The target is width x height pixels, the engine's screen.
  void Draw(const SceneScan& scan, int width, int height);

  // Where a sprite's picture lands on the screen through a camera.
  static Corners SpriteCorners(const engine::Camera& camera, const engine::Transform& transform,
                               const SpritePicture& picture, int screenHeight);

 private:
  void DrawCamera(const engine::Camera& camera, const SceneScan& scan);
  // Draws one item; silhouette draws its shape black (for the mask passes).
  enum class Paint { Normal, Silhouette, White };
  void DrawItem(const engine::Camera& camera, const Drawn& item, Paint paint);
  void DrawSprite(const engine::Camera& camera, const engine::SpriteRenderer& sprite, Paint paint);
  void DrawTiles(const engine::Camera& camera, const engine::Tilemap& tiles);
  void DrawSparks(const engine::Camera& camera, const engine::ParticleSystem& particles);
  void DrawMaskShape(const engine::Camera& camera, const engine::SpriteMask& mask, Paint paint);
  // Masked sprites that follow each other in the drawing order and share one interaction and
  // one set of masks.
  void DrawMasked(const engine::Camera& camera, const std::vector<const Drawn*>& run,
                  engine::SpriteMaskInteraction interaction,
                  const std::vector<const engine::SpriteMask*>& masks);
  SDL_Texture* Scratch(TexturePtr& texture);
  SDL_FPoint ToPixels(const engine::Camera& camera, engine::Vector3 world) const;

  DrawList& list_;
  SpriteTextures& sprites_;
  int width_ = 0;
  int height_ = 0;
  SDL_Rect clip_{};
  // Screen-sized layers for masking: the run over black, its coverage over white, the masks.
  TexturePtr colourLayer_;
  TexturePtr coverLayer_;
  TexturePtr inside_;
  TexturePtr outside_;
  std::optional<engine::SpriteRef> spark_;  // the particles' picture, looked up on first use
};

}  // namespace sdl
