// Walking the groups above an object.
#include "engine/ui/CanvasGroup.h"

#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Works out the effective alpha, interactability and hit-testing of an object by walking from it
// to the top of its tree. One shared walk visits the enabled groups, and each query passes a
// visitor that gathers its answer and may end the walk early. This type says whether a canvas with
// its own sorting also ends the walk, which only the hit-test query asks for.
enum class AtSortingCanvas { Continue, Stop };

// Calls visit(group) for each enabled group from the object upwards until a group ignores its
// parents or visit returns false.
template <class Visit>
void WalkGroups(const GameObject& go, AtSortingCanvas atCanvas, Visit visit) {
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // Only noted here, so that further groups on the same object still count before the walk
      // ends.
      stop = stop || g->ignoreParentGroups();
    }
    if (atCanvas == AtSortingCanvas::Stop) {
      for (Canvas* c : t->gameObject().GetComponents<Canvas>()) {
        stop = stop || (c->enabled() && c->overrideSorting());
      }
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

float CanvasGroup::AlphaAt(const GameObject& go) {
  float alpha = 1.0f;
  WalkGroups(go, AtSortingCanvas::Continue, [&](const CanvasGroup& g) {
    // Groups of 0.5 and 0.4 on the way up give 0.2.
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
  bool result = true;
  WalkGroups(go, AtSortingCanvas::Continue, [&](const CanvasGroup& g) {
    // The first false ends the walk, so no group higher up can turn it back to true.
    result = g.interactable();
    return result;
  });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
  bool result = true;
  WalkGroups(go, AtSortingCanvas::Stop, [&](const CanvasGroup& g) {
    result = g.blocksRaycasts();
    return result;
  });
  return result;
}

}  // namespace engine
