// One pass over the loaded scenes, gathering what the front end draws and plays: renderers
// with their place in the drawing order (sorting groups, layers, orders), sprite masks, tile
// maps, particle systems, canvases with their graphics, and audio sources. Inactive objects
// and disabled components are left out.
#pragma once

#include <compare>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace sdl {

// One level of the drawing order: a sorting group, or the renderer itself.
struct SortStep {
  int layer = 0;       // the sorting layer's place from the back
  int order = 0;       // order in layer
  float nearness = 0;  // minus z: nearer the camera (lower z) draws later
  int index = 0;       // scene order, the last tie-break

  auto operator<=>(const SortStep&) const = default;
};

enum class DrawnKind { Sprite, Tiles, Particles };

struct Drawn {
  DrawnKind kind = DrawnKind::Sprite;
  const engine::Component* component = nullptr;  // SpriteRenderer, Tilemap or ParticleSystem
  std::vector<SortStep> sortPath;  // outermost sorting group first, the renderer last
  int layer = 0;  // the renderer's own layer and order, for masks with a custom range
  int order = 0;
};

// A canvas that draws with its own sorting (a root canvas, or one that overrides it) and the
// interface graphics it draws, parents before children.
struct CanvasDrawn {
  const engine::Canvas* canvas = nullptr;
  std::vector<const engine::Graphic*> graphics;
  int layer = 0;
  int order = 0;
  int index = 0;
};

class SceneScan {
 public:
  // Scans the active scene and the objects kept across loads.
  static SceneScan Collect();

  // Back to front.
  std::vector<Drawn> drawn;
  std::vector<const engine::SpriteMask*> masks;
  std::vector<const engine::AudioSource*> audioSources;
  // Back to front.
  std::vector<CanvasDrawn> canvases;

 private:
  void Visit(const engine::GameObject& go, std::vector<SortStep>& groups, int canvas, int& index);
};

}  // namespace sdl
