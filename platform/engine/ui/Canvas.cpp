// Canvas placement over the screen and the once-a-frame layout pass.
#include "engine/ui/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/objects/SortingLayer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LoadedComponents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Keeps a root canvas matched to the screen and starts the layout of the tree below it. Changes of
// mode or scale refit at once, and LateUpdate or a forced update refits and then lays out, in that
// order, because layout works from the fitted size. The other questions, such as which canvas is
// the root or gives the sorting, are answered by walking up the parents past disabled canvases.
void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  FitToScreen();
}

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

void Canvas::SetScaleFactor(float factor) {
  // Written as a negation so that NaN is refused as well.
  if (!(factor > 0.0f)) {
    Debug::LogError("Canvas: the scale factor must be positive");
    return;
  }
  scaleFactor_ = factor;
  FitToScreen();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Canvas::Of(const GameObject& go) {
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
    for (Canvas* c : t->gameObject().GetComponents<Canvas>()) {
      if (c->enabled()) return c;
    }
  }
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  const Transform* p = transform().parent();
  return p == nullptr || Of(p->gameObject()) == nullptr;
}

const Canvas& Canvas::rootCanvas() const {
  // Each step goes to the nearest enabled canvas above, which exists whenever this one is not a
  // root.
  const Canvas* root = this;
  while (!root->isRootCanvas()) root = Of(root->transform().parent()->gameObject());
  return *root;
}

const Canvas& Canvas::sortingCanvas() const {
  const Canvas* c = this;
  // Stops at the first canvas that overrides its sorting, or at the root, whose own values then
  // apply.
  while (!c->overrideSorting_ && !c->isRootCanvas()) {
    c = Of(c->transform().parent()->gameObject());
  }
  return *c;
}

int Canvas::sortingLayerValue() const {
  return SortingLayer::GetLayerValueFromName(sortingLayerName_);
}

void Canvas::FitToScreen() {
  RectTransform* rect = rectTransform();
  // World-space and nested canvases keep the rectangle they were given.
  if (rect == nullptr || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  rect->SetAnchors(Vector2::zero(), Vector2::zero());
  rect->SetPivot({0.5f, 0.5f});
  // A 1920 x 1080 screen at scale factor 2 gives 960 x 540 units, which the scale below brings
  // back to full pixel size.
  rect->SetSizeDelta({width / scaleFactor_, height / scaleFactor_});
  rect->SetRotation(Quaternion::identity());
  const Transform* parent = rect->parent();
  const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::one();
  auto divided = [](float a, float b) { return b != 0.0f ? a / b : a; };
  // Dividing by the parent's scale cancels it out, so the world scale equals the scale factor; an
  // axis with parent scale 0 is left undivided.
  rect->SetLocalScale({divided(scaleFactor_, parentScale.x), divided(scaleFactor_, parentScale.y),
                       divided(scaleFactor_, parentScale.z)});
  rect->SetPosition({width / 2.0f, height / 2.0f, 0.0f});
}

void Canvas::UpdateLayout() {
  FitToScreen();
  if (RectTransform* rect = rectTransform()) LayoutRebuilder::RebuildTree(*rect);
}

void Canvas::OnEnable() { FitToScreen(); }

void Canvas::LateUpdate() {
  if (isRootCanvas()) UpdateLayout();
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : LoadedComponents<Canvas>()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
  }
}

}  // namespace engine
