// The scene pass. Masks are applied with the blend modes every SDL renderer has: the masked
// sprites are drawn over black (their colour) and over white (what they cover), both cut by the
// mask's shape, then the screen is darkened by the second and lit by the first.
#include "sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/objects/GameObject.h"
#include "engine/render/Grid.h"
#include "engine/render/Material.h"
#include "engine/system/Resources.h"
#include "engine/objects/SortingLayer.h"
#include "engine/objects/Transform.h"

namespace sdl {
namespace {

// Draw clears the frame and goes through the cameras by depth; DrawCamera limits drawing to the
// camera's viewport and walks the scan's items in their sorted order. Unmasked items are drawn at
// once, while neighbouring masked sprites are gathered into a run for DrawMasked, which composes
// them in scratch layers first. The helpers read the screen size set by Draw and the clip set by
// DrawCamera, so they work only inside those calls. What they draw goes into the shared draw list.
constexpr SDL_Color kBackground{24, 26, 32, 255};
// Sparks: at most this many, this big and this far from their system (world units).
constexpr int kMostSparks = 200;
constexpr float kSparkUnits = 0.12f;
constexpr float kSparkReach = 0.6f;
// Tile maps larger than this many cells are drawn in part.
constexpr std::size_t kMostTileCells = 1 << 18;

// Only the first material counts. White is the neutral answer, since the caller multiplies the
// sprite's colour by it.
engine::Color MaterialTint(const engine::Renderer& renderer) {
  const auto materials = renderer.materials();
  if (!materials.empty() && materials.front()->HasProperty("_Color")) {
    return materials.front()->GetColor("_Color");
  }
  return engine::Color::white();
}

// Keeps 24 bits, which a float holds exactly, and divides by 2^24, so the result is at least 0 and
// always below 1.
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000); }

// A repeatable hash: the same pair gives the same number, which lets sparks be placed anew each
// frame without storing them. Unsigned overflow wraps and is part of the mixing.
uint32_t Mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// Layer is compared before order, with the back end left out and the front end included. On one
// layer with back 0 and front 5, orders 1 to 5 are masked and order 0 is not. The item's own layer
// and order are used, not those of a sorting group around it.
bool MaskApplies(const engine::SpriteMask& mask, const Drawn& item) {
  if (!mask.isCustomRangeActive()) return true;
  const auto value = std::make_pair(item.layer, item.order);
  const auto back = std::make_pair(engine::SortingLayer::GetLayerValueFromName(mask.backSortingLayerName()),
                                   mask.backSortingOrder());
  const auto front = std::make_pair(engine::SortingLayer::GetLayerValueFromName(mask.frontSortingLayerName()),
                                    mask.frontSortingOrder());
  return back < value && value <= front;
}

// Without blending the colour replaces what a scratch layer held from its last use. Blending is
// then put back, as Draw set it.
void FillNoBlend(DrawList& list, const SDL_Rect& area, SDL_Color c) {
  list.SetDrawBlendMode(SDL_BLENDMODE_NONE);
  list.SetDrawColor(c);
  list.FillRect(area);
  list.SetDrawBlendMode(SDL_BLENDMODE_BLEND);
}

// One rectangle serves as source and destination because the layers are as large as the screen.
// The mode stays on the texture, so each copy sets its own.
void CopyWith(DrawList& list, SDL_Texture* t, SDL_BlendMode mode, const SDL_Rect& area) {
  list.SetTextureBlendMode(t, mode);
  list.Copy(t, area, area);
}

}  // namespace

// The engine's screen y runs up and SDL's runs down: on a screen 600 high, y 100 becomes 500.
SDL_FPoint SceneDrawer::ToPixels(const engine::Camera& camera, engine::Vector3 world) const {
  const engine::Vector3 p = camera.WorldToScreenPoint(world);
  return {p.x, static_cast<float>(height_) - p.y};
}

// Corners run bottom left, top left, top right, bottom right in the sprite's own space, centred on
// its transform. A 200 x 100 picture at 100 pixels a unit spans 2 x 1 units, so its corners lie at
// 1 and 0.5 either side. A density of zero or less takes the default, which avoids dividing by
// zero.
Corners SceneDrawer::SpriteCorners(const engine::Camera& camera, const engine::Transform& transform,
                                   const SpritePicture& picture, int screenHeight) {
  const float density = picture.pixelsPerUnit > 0 ? picture.pixelsPerUnit : kPixelsPerUnit;
  const float w = picture.placeholder ? kPlaceholderUnits : picture.width / density;
  const float h = picture.placeholder ? kPlaceholderUnits : picture.height / density;
  const std::array<engine::Vector3, 4> local{{{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}}};
  Corners out{};
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::Vector3 p = camera.WorldToScreenPoint(transform.TransformPoint(local[i]));
    out[i] = {p.x, static_cast<float>(screenHeight) - p.y};
  }
  return out;
}

void SceneDrawer::Draw(const SceneScan& scan, int width, int height) {
  width_ = width;
  height_ = height;
  list_.SetDrawBlendMode(SDL_BLENDMODE_BLEND);
  list_.SetDrawColor(kBackground);
  list_.Clear();
  std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
  // A stable sort keeps cameras of equal depth in the order the engine lists them.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const engine::Camera* a, const engine::Camera* b) { return a->depth() < b->depth(); });
  for (const engine::Camera* camera : cameras) DrawCamera(*camera, scan);
  // Removes the last camera's clip, which would otherwise cut later drawing.
  list_.SetClipRect(nullptr);
}

void SceneDrawer::DrawCamera(const engine::Camera& camera, const SceneScan& scan) {
  const engine::Rect r = camera.rect();
  // The edges are rounded, not the widths, so viewports that share an edge meet without a gap: on
  // 101 pixels, two halves become 0 to 51 and 51 to 101.
  const int x0 = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * width_));
  const int x1 = static_cast<int>(std::lround(std::clamp(r.x + r.width, 0.0f, 1.0f) * width_));
  const int y0 = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * height_));
  const int y1 = static_cast<int>(std::lround(std::clamp(r.y + r.height, 0.0f, 1.0f) * height_));
  // The viewport is measured from the bottom, so its top edge y1 gives the SDL y: the lower half
  // of 600 pixels starts at 300.
  clip_ = {x0, height_ - y1, x1 - x0, y1 - y0};
  if (clip_.w <= 0 || clip_.h <= 0) return;
  list_.SetClipRect(&clip_);

  // Holds pointers into scan.drawn, which must stay unchanged during the walk.
  std::vector<const Drawn*> run;
  auto interactionOf = [](const Drawn& d) {
    // The kind must be tested before the cast below, which is valid only for sprites. Tiles and
    // particles therefore never enter a run.
    if (d.kind != DrawnKind::Sprite) return engine::SpriteMaskInteraction::None;
    return static_cast<const engine::SpriteRenderer*>(d.component)->maskInteraction();
  };
  auto masksOf = [&scan](const Drawn& d) {
    std::vector<const engine::SpriteMask*> out;
    for (const engine::SpriteMask* m : scan.masks) {
      if (MaskApplies(*m, d)) out.push_back(m);
    }
    return out;
  };
  engine::SpriteMaskInteraction runInteraction = engine::SpriteMaskInteraction::None;
  std::vector<const engine::SpriteMask*> runMasks;
  auto flush = [&] {
    if (!run.empty()) DrawMasked(camera, run, runInteraction, runMasks);
    run.clear();
  };
  for (const Drawn& item : scan.drawn) {
    const engine::SpriteMaskInteraction interaction = interactionOf(item);
    if (interaction == engine::SpriteMaskInteraction::None) {
      // The waiting run lies behind this item, so it has to be drawn first.
      flush();
      DrawItem(camera, item, Paint::Normal);
      continue;
    }
    std::vector<const engine::SpriteMask*> masks = masksOf(item);
    // Both lists were built in the order of scan.masks, so comparing them element by element is
    // enough to compare the sets.
    if (!run.empty() && (interaction != runInteraction || masks != runMasks)) flush();
    runInteraction = interaction;
    runMasks = std::move(masks);
    run.push_back(&item);
  }
  // Draws a run that reaches the end of the list, which no later item would flush.
  flush();
}

void SceneDrawer::DrawItem(const engine::Camera& camera, const Drawn& item, Paint paint) {
  switch (item.kind) {
    case DrawnKind::Sprite:
      DrawSprite(camera, *static_cast<const engine::SpriteRenderer*>(item.component), paint);
      break;
    case DrawnKind::Tiles:
      DrawTiles(camera, *static_cast<const engine::Tilemap*>(item.component));
      break;
    case DrawnKind::Particles:
      DrawSparks(camera, *static_cast<const engine::ParticleSystem*>(item.component));
      break;
  }
}

void SceneDrawer::DrawSprite(const engine::Camera& camera, const engine::SpriteRenderer& sprite, Paint paint) {
  // The sprite is dereferenced without a test because the scan takes only renderers that have one.
  const SpritePicture* picture = sprites_.Get(*sprite.sprite());
  if (picture == nullptr) return;
  const Corners corners = SpriteCorners(camera, sprite.transform(), *picture, height_);
  SDL_Color colour = QuadPainter::ToSdl(sprite.color() * MaterialTint(sprite));
  // Alpha is kept, so over white a half-transparent sprite leaves about half the brightness, which
  // is the share of the background that shows through.
  if (paint == Paint::Silhouette) colour = {0, 0, 0, colour.a};
  TextureArea area;
  // Flipping swaps texture coordinates and leaves the corners alone, so the bounds DrawMasked
  // computes fit flipped sprites too.
  if (sprite.flipX()) std::swap(area.u0, area.u1);
  if (sprite.flipY()) std::swap(area.v0, area.v1);
  QuadPainter::Draw(list_, picture->texture, corners, colour, area);
}

// Tinting multiplies, so it can turn any picture black but cannot turn it white; the white pass
// needs a picture that is white already. Both tints are opaque, which leaves the shape to the
// picture's own alpha.
void SceneDrawer::DrawMaskShape(const engine::Camera& camera, const engine::SpriteMask& mask, Paint paint) {
  const SpritePicture* picture =
      paint == Paint::White ? sprites_.GetWhite(*mask.sprite()) : sprites_.Get(*mask.sprite());
  if (picture == nullptr) return;
  const SDL_Color colour = paint == Paint::White ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255};
  QuadPainter::Draw(list_, picture->texture, SpriteCorners(camera, mask.transform(), *picture, height_), colour);
}

void SceneDrawer::DrawTiles(const engine::Camera& camera, const engine::Tilemap& tiles) {
  // Without a grid, cells are one unit square with no gap.
  engine::Vector3 cellSize{1.0f, 1.0f, 0.0f};
  engine::Vector3 gap;
  if (const engine::Grid* grid = tiles.layoutGrid()) {
    cellSize = grid->cellSize();
    gap = grid->cellGap();
  }
  const SDL_Color colour = QuadPainter::ToSdl(tiles.color());
  const engine::Transform& t = tiles.transform();
  std::vector<engine::Vector3Int> cells = tiles.cellBounds().allPositionsWithin();
  if (cells.size() > kMostTileCells) cells.resize(kMostTileCells);
  for (const engine::Vector3Int& cell : cells) {
    const auto tile = tiles.GetTile(cell);
    if (!tile || !tile->sprite) continue;
    const SpritePicture* picture = sprites_.Get(*tile->sprite);
    if (picture == nullptr) continue;
    const engine::Vector3 ll = engine::Grid::CellToLocal(cell, cellSize, gap);
    // The picture is stretched over the whole cell whatever its pixel size, and the gap stays
    // uncovered. The corner order is that of SpriteCorners.
    const std::array<engine::Vector3, 4> local{{ll, ll + engine::Vector3(0, cellSize.y, 0),
                                                ll + engine::Vector3(cellSize.x, cellSize.y, 0),
                                                ll + engine::Vector3(cellSize.x, 0, 0)}};
    Corners corners{};
    for (std::size_t i = 0; i < 4; ++i) corners[i] = ToPixels(camera, t.TransformPoint(local[i]));
    QuadPainter::Draw(list_, picture->texture, corners, colour);
  }
}

// No particle is simulated here: each place follows from the system's id, the spark's index and
// the playing time. The offsets are in world axes, so the system's rotation and scale do not
// affect them.
void SceneDrawer::DrawSparks(const engine::Camera& camera, const engine::ParticleSystem& particles) {
  const int count = std::min(particles.particleCount(), kMostSparks);
  const SDL_Color colour = QuadPainter::ToSdl(particles.main().startColor);
  // A soft round spark where the resources draw one, a plain square otherwise.
  if (!spark_) spark_ = engine::Resources::LoadSprite("Effects/spark");
  const SpritePicture* sparkPicture = spark_ && spark_->file ? sprites_.Get(*spark_) : nullptr;
  SDL_Texture* sparkTexture = sparkPicture != nullptr ? sparkPicture->texture : nullptr;
  const engine::Vector3 centre = particles.transform().position();
  const auto seed = static_cast<uint32_t>(particles.GetInstanceID());
  for (int i = 0; i < count; ++i) {
    const uint32_t h = Mix(seed, static_cast<uint32_t>(i));
    const float angle = 2.0f * std::numbers::pi_v<float> * Unit(h);
    // Each spark drifts outwards and starts again, so a playing system twinkles.
    const float drift = std::fmod(particles.time() * 0.8f + Unit(Mix(h, 1)), 1.0f);
    // Angle and furthest distance are fixed for each spark, and drift moves it from 0.4 of that
    // distance outwards. With a hash value of 0.5 the distance is 0.6 * 0.575 = 0.345, so the
    // spark goes from 0.138 to just under 0.345 and then starts again.
    const float reach = kSparkReach * (0.15f + 0.85f * Unit(Mix(h, 2))) * (0.4f + 0.6f * drift);
    const engine::Vector3 at = centre + engine::Vector3(std::cos(angle) * reach, std::sin(angle) * reach, 0);
    const float s = kSparkUnits / 2;
    const Corners corners{ToPixels(camera, at + engine::Vector3(-s, -s, 0)), ToPixels(camera, at + engine::Vector3(-s, s, 0)),
                          ToPixels(camera, at + engine::Vector3(s, s, 0)), ToPixels(camera, at + engine::Vector3(s, -s, 0))};
    QuadPainter::Draw(list_, sparkTexture, corners, colour);
  }
}

// Makes the layer on first use and again when the screen size changes; otherwise the old contents
// remain and the user must fill it. Null when SDL cannot make the texture.
SDL_Texture* SceneDrawer::Scratch(TexturePtr& texture) {
  int w = 0;
  int h = 0;
  if (texture) SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
  if (!texture || w != width_ || h != height_) {
    texture.reset(SDL_CreateTexture(list_.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_));
    list_.NoteTextureChange();
  }
  return texture.get();
}

// Builds two layers and applies them as screen * cover + colour. Where the mask lets a sprite
// show, this equals normal blending: colour 200 at alpha 128 over 100 gives a colour layer of 100
// and a cover of 127, so 100 * 127 / 255 + 100 is about 150. Where it is cut, colour is 0 and
// cover is 255, which leaves the screen as it was.
void SceneDrawer::DrawMasked(const engine::Camera& camera, const std::vector<const Drawn*>& run,
                             engine::SpriteMaskInteraction interaction,
                             const std::vector<const engine::SpriteMask*>& masks) {
  if (masks.empty()) {
    // Nothing to be inside of: hidden when it must be inside, whole when outside.
    if (interaction == engine::SpriteMaskInteraction::VisibleOutsideMask) {
      for (const Drawn* item : run) DrawItem(camera, *item, Paint::Normal);
    }
    return;
  }
  // Only the part of the screen the run covers takes the extra passes.
  SDL_Rect area{};
  for (const Drawn* item : run) {
    const auto& sprite = *static_cast<const engine::SpriteRenderer*>(item->component);
    const SpritePicture* picture = sprites_.Get(*sprite.sprite());
    if (picture == nullptr) continue;
    const SDL_Rect box = QuadPainter::Bounds(SpriteCorners(camera, sprite.transform(), *picture, height_), width_, height_);
    if (box.w <= 0 || box.h <= 0) continue;
    // A zero width means no box has been taken yet, so the first one is copied instead of joined.
    if (area.w <= 0) {
      area = box;
    } else {
      SDL_UnionRect(&area, &box, &area);
    }
  }
  SDL_Rect cut{};
  if (area.w <= 0 || !SDL_IntersectRect(&area, &clip_, &cut)) return;

  SDL_Texture* colour = Scratch(colourLayer_);
  SDL_Texture* cover = Scratch(coverLayer_);
  SDL_Texture* inside = Scratch(inside_);
  SDL_Texture* outside = Scratch(outside_);
  // All four layers are obtained before the target changes, so a failure skips the run and leaves
  // the screen untouched.
  if (colour == nullptr || cover == nullptr || inside == nullptr || outside == nullptr) return;
  const bool keepInside = interaction == engine::SpriteMaskInteraction::VisibleInsideMask;
  SDL_Texture* keep = keepInside ? inside : outside;
  SDL_Texture* drop = keepInside ? outside : inside;

  auto into = [&](SDL_Texture* target, SDL_Color background) {
    // The clip comes after the target because changing the target in SDL changes the clip too.
    list_.SetTarget(target);
    list_.SetClipRect(&cut);
    FillNoBlend(list_, cut, background);
  };
  into(inside, {0, 0, 0, 255});
  // White over white stays white, so overlapping masks act as one joined shape.
  for (const engine::SpriteMask* mask : masks) DrawMaskShape(camera, *mask, Paint::White);
  into(outside, {255, 255, 255, 255});
  for (const engine::SpriteMask* mask : masks) DrawMaskShape(camera, *mask, Paint::Silhouette);
  into(colour, {0, 0, 0, 255});
  for (const Drawn* item : run) DrawItem(camera, *item, Paint::Normal);
  // Multiplying by the kept area turns the colour layer black where the sprites are cut, so adding
  // it later changes nothing there.
  CopyWith(list_, keep, SDL_BLENDMODE_MOD, cut);
  into(cover, {255, 255, 255, 255});
  for (const Drawn* item : run) DrawItem(camera, *item, Paint::Silhouette);
  // Adding white over the dropped area lifts the cover back to 255, the neutral value for the
  // multiply below. The sum stops at 255.
  CopyWith(list_, drop, SDL_BLENDMODE_ADD, cut);

  // The rest of the camera's items need the screen as target and the viewport as clip.
  list_.SetTarget(nullptr);
  list_.SetClipRect(&clip_);
  // Darkening must come before adding, or the sprites' own colour would be darkened as well.
  CopyWith(list_, cover, SDL_BLENDMODE_MOD, cut);
  CopyWith(list_, colour, SDL_BLENDMODE_ADD, cut);
}

}  // namespace sdl
