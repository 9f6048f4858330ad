// Drawing order of a canvas's graphics and the point test.
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <tuple>

#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LoadedComponents.h"

namespace engine {
namespace {

// Collects the graphics of one canvas under a point. Raycast fills a Walk with the sorting fields
// its hits share, then Visit goes down the tree from the sorting canvas, adding each hit with its
// depth. The walk starts there and not at the raycaster's own canvas, so that depths found by
// raycasters sharing a sorting canvas can be compared. DrawsAbove then ranks hits, also across
// canvases.
struct Walk {
  const Canvas* canvas = nullptr;  // the canvas whose graphics are tested
  Vector2 point;
  int depth = 0;
  RaycastResult shared;  // the fields all hits of this canvas have in common
  std::vector<RaycastResult>* out = nullptr;
};

bool StartsOwnSorting(const GameObject& go, const Canvas& root) {
  for (Canvas* c : go.GetComponents<Canvas>()) {
    if (c != &root && c->enabled() && c->overrideSorting()) return true;
  }
  return false;
}

// Visits the sorting root's tree in drawing order, numbering every graphic drawn in it.
void Visit(const Transform& t, const Canvas& sortingRoot, Walk& walk) {
  // An inactive object, or one whose canvas sorts on its own, cuts off its whole subtree. The
  // sorting root is exempt, since the walk must enter it.
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy() ||
      (&go != &sortingRoot.gameObject() && StartsOwnSorting(go, sortingRoot))) {
    return;
  }
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    // The number is taken before the canvas and hit tests, so graphics that are missed or belong
    // to another canvas still use one up.
    const int depth = walk.depth++;
    if (g->canvas() != walk.canvas || !g->Raycast(walk.point)) continue;
    RaycastResult hit = walk.shared;
    hit.gameObject = &g->gameObject();
    hit.graphic = g;
    hit.depth = depth;
    walk.out->push_back(hit);
  }
  for (int i = 0; i < t.childCount(); ++i) Visit(*t.GetChild(i), sortingRoot, walk);
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const {
  for (Canvas* c : gameObject().GetComponents<Canvas>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
  const Canvas* own = canvas();
  if (own == nullptr || !isActiveAndEnabled()) return;
  const Canvas& sortingRoot = own->sortingCanvas();
  if (sortingRoot.rootCanvas().renderMode() == RenderMode::WorldSpace) return;

  Walk walk;
  walk.canvas = own;
  walk.point = screenPoint;
  walk.out = &results;
  walk.shared.module = const_cast<GraphicRaycaster*>(this);
  walk.shared.screenPosition = screenPoint;
  walk.shared.renderClass =
      sortingRoot.rootCanvas().renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
  walk.shared.sortingLayer = sortingRoot.sortingLayerValue();
  walk.shared.sortingOrder = sortingRoot.sortingOrder();
  const auto canvases = LoadedComponents<Canvas>();
  // A canvas absent from the list would get the list's size as its index.
  walk.shared.canvasIndex = static_cast<int>(
      std::find(canvases.begin(), canvases.end(), &sortingRoot) - canvases.begin());
  Visit(sortingRoot.transform(), sortingRoot, walk);
}

bool GraphicRaycaster::DrawsAbove(const RaycastResult& a, const RaycastResult& b) {
  // Fields count from left to right: a hit with renderClass 1 and sortingOrder 0 beats one with
  // renderClass 0 and sortingOrder 50. Depth decides only when all the others tie.
  return std::tie(a.renderClass, a.sortingLayer, a.sortingOrder, a.canvasIndex, a.depth) >
         std::tie(b.renderClass, b.sortingLayer, b.sortingOrder, b.canvasIndex, b.depth);
}

}  // namespace engine
