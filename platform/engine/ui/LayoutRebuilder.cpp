// Top-down horizontal then vertical steps of every enabled layout controller.
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

enum class Pass { Horizontal, Vertical };

void Run(Transform& t, Pass pass) {
  // An inactive object ends the descent, so nothing below it is laid out either.
  if (!t.gameObject().activeInHierarchy()) return;
  std::vector<ILayoutController*> selves;
  std::vector<ILayoutController*> others;
  for (Component* c : t.gameObject().GetComponents<Component>()) {
    auto* controller = dynamic_cast<ILayoutController*>(c);
    if (controller == nullptr || !c->enabled()) continue;
    (controller->controlsOwnSize() ? selves : others).push_back(controller);
  }
  // Own-size controllers go first so that a group on the same object places its children in the
  // rectangle's new size.
  for (auto* list : {&selves, &others}) {
    for (ILayoutController* controller : *list) {
      pass == Pass::Horizontal ? controller->SetLayoutHorizontal()
                               : controller->SetLayoutVertical();
    }
  }
  // Children come after their parent's controllers, which may have just set the sizes the children
  // lay out within.
  for (int i = 0; i < t.childCount(); ++i) Run(*t.GetChild(i), pass);
}

}  // namespace

void LayoutRebuilder::RebuildTree(RectTransform& root) {
  // All widths are settled before any vertical step, so a height that depends on a width sees the
  // final one.
  Run(root, Pass::Horizontal);
  Run(root, Pass::Vertical);
}

}  // namespace engine
