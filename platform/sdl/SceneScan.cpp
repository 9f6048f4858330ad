// The scene walk and the drawing order.
#include "sdl/SceneScan.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/objects/GameObject.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SortingGroup.h"
#include "engine/objects/SortingLayer.h"
#include "engine/objects/Transform.h"
#include "engine/objects/World.h"

namespace sdl {
namespace {

// Walks the loaded scenes from their roots down and gathers in one pass what is drawn, the masks,
// the canvases with their graphics, and the audio sources. Visit hands down the sorting groups it
// is inside, the current canvas and a running visit number. Each drawn item copies the groups and
// adds its own step to form a sort path, and Collect orders the items by comparing these paths
// once the walk is over.
bool On(const engine::Component* c) { return c != nullptr && c->alive() && c->enabled(); }

SortStep StepOf(const std::string& layerName, int order, const engine::GameObject& go, int index) {
  // A position that is not a number would break the sort's ordering.
  const float z = go.transform().position().z;
  // Depth is negated so that a larger z gives a smaller key: z 5 becomes -5, below the -1 of z 1.
  return {engine::SortingLayer::GetLayerValueFromName(layerName), order, std::isfinite(z) ? -z : 0.0f, index};
}

// Tile maps and particle systems sort by the renderer on their object, when it has one.
const engine::Renderer* RendererBeside(const engine::GameObject& go) {
  if (const auto* particles = go.GetComponent<engine::ParticleSystemRenderer>(); On(particles)) {
    return particles;
  }
  const auto* any = go.GetComponent<engine::Renderer>();
  // A sprite renderer is refused, since its layer and order belong to its sprite. With null the
  // callers use the default layer and order 0.
  return On(any) && dynamic_cast<const engine::SpriteRenderer*>(any) == nullptr ? any : nullptr;
}

}  // namespace

SceneScan SceneScan::Collect() {
  SceneScan scan;
  int index = 0;
  std::vector<SortStep> groups;
  for (engine::Scene* scene : engine::World::Get().loadedScenes()) {
    if (scene == nullptr) continue;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      // The index keeps counting across roots and scenes, so visit numbers are unique. The groups
      // list is empty again after each root.
      if (root != nullptr) scan.Visit(*root, groups, -1, index);
    }
  }
  // Paths compare step by step. Items in one group share its step, visit number included, so an
  // item outside cannot be sorted in between them.
  std::stable_sort(scan.drawn.begin(), scan.drawn.end(),
                   [](const Drawn& a, const Drawn& b) { return a.sortPath < b.sortPath; });
  // Overlay canvases go over the others and sort by their order alone.
  auto key = [](const CanvasDrawn& c) {
    const bool overlay = c.canvas->rootCanvas().renderMode() == engine::RenderMode::ScreenSpaceOverlay;
    // False sorts before true, which puts overlays last; their layer is replaced by 0 so that it
    // cannot affect the order.
    return std::make_tuple(overlay, overlay ? 0 : c.layer, c.order, c.index);
  };
  std::stable_sort(scan.canvases.begin(), scan.canvases.end(),
                   [&key](const CanvasDrawn& a, const CanvasDrawn& b) { return key(a) < key(b); });
  return scan;
}

// The canvas is passed by value, so a canvas found here holds for this object and its descendants
// but not its siblings. Groups and index are shared by the whole walk.
void SceneScan::Visit(const engine::GameObject& go, std::vector<SortStep>& groups, int canvas, int& index) {
  // Leaves out the whole subtree, and returns before a group is pushed, so pushes and pops stay
  // paired.
  if (!go.alive() || !go.activeInHierarchy()) return;
  const int here = index++;
  for (const auto* c : go.GetComponents<engine::Canvas>()) {
    if (!On(c)) continue;
    // A nested canvas that does not override sorting gets no entry; its graphics join the outer
    // canvas.
    if (canvas < 0 || c->overrideSorting()) {
      // A position is kept, not a pointer, because the list can move in memory as it grows.
      canvas = static_cast<int>(canvases.size());
      canvases.push_back({c, {}, c->sortingLayerValue(), c->sortingOrder(), here});
    }
    break;
  }
  if (canvas >= 0) {
    for (const auto* graphic : go.GetComponents<engine::Graphic>()) {
      if (On(graphic)) canvases[static_cast<std::size_t>(canvas)].graphics.push_back(graphic);
    }
  }
  const auto* group = go.GetComponent<engine::SortingGroup>();
  const bool grouped = On(group);
  // Pushed before the object's own items are added, so they belong to the group as well.
  if (grouped) groups.push_back(StepOf(group->sortingLayerName(), group->sortingOrder(), go, here));

  auto add = [&](DrawnKind kind, const engine::Component* c, const std::string& layer, int order) {
    Drawn d;
    d.kind = kind;
    d.component = c;
    // A copy is needed because groups goes on changing during the walk.
    d.sortPath = groups;
    d.sortPath.push_back(StepOf(layer, order, go, here));
    d.layer = d.sortPath.back().layer;
    d.order = order;
    drawn.push_back(std::move(d));
  };
  for (const auto* sprite : go.GetComponents<engine::SpriteRenderer>()) {
    if (On(sprite) && sprite->sprite()) {
      add(DrawnKind::Sprite, sprite, sprite->sortingLayerName(), sprite->sortingOrder());
    }
  }
  const engine::Renderer* beside = RendererBeside(go);
  const std::string defaultLayer = "Default";
  for (const auto* tiles : go.GetComponents<engine::Tilemap>()) {
    if (On(tiles) && tiles->tileCount() > 0) {
      add(DrawnKind::Tiles, tiles, beside ? beside->sortingLayerName() : defaultLayer,
          beside ? beside->sortingOrder() : 0);
    }
  }
  for (const auto* particles : go.GetComponents<engine::ParticleSystem>()) {
    if (On(particles) && particles->particleCount() > 0) {
      add(DrawnKind::Particles, particles, beside ? beside->sortingLayerName() : defaultLayer,
          beside ? beside->sortingOrder() : 0);
    }
  }
  for (const auto* mask : go.GetComponents<engine::SpriteMask>()) {
    // The sprite test matters later: drawing a mask's shape dereferences it unchecked.
    if (On(mask) && mask->sprite()) masks.push_back(mask);
  }
  for (const auto* source : go.GetComponents<engine::AudioSource>()) {
    if (On(source)) audioSources.push_back(source);
  }

  const engine::Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    if (const engine::Transform* child = t.GetChild(i)) Visit(child->gameObject(), groups, canvas, index);
  }
  // Without this, the object's later siblings would be sorted as part of its group.
  if (grouped) groups.pop_back();
}

}  // namespace sdl
