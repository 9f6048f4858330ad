// The tutorial overlays' shared canvas, arrow and control copy.
#include "levelui/TutorialOverlay.h"

#include <cmath>

#include "core/config/UIConfig.h"
#include "core/ui/UiShapes.h"
#include "engine/render/Camera.h"
#include "engine/system/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Builds the shared parts of a tutorial overlay and keeps them lined up with a real control
// elsewhere in the interface. Templates call Root, then Blocker, Copy and Arrow. Once running,
// Start places the parts and LateUpdate repeats it each frame, so they follow a control that moves
// or changes size. Derived classes supply only the control, through Target, and its copy, through
// CopyButton.
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.45f};
constexpr engine::Color kGlow{1.0f, 0.9f, 0.4f, 0.35f};
// The arrow stands this far above the control's top edge.
constexpr float kArrowGap = 30.0f;
constexpr engine::Vector2 kArrowSize{90.0f, 110.0f};
// Where the hand picture's fingertip is, as a pivot.
constexpr engine::Vector2 kFingertip{0.26f, 0.96f};

// The camera is looked up by object name, so renaming "UICamera" would leave the overlay's canvas
// without it.
engine::Camera* InterfaceCamera() {
  engine::GameObject* go = engine::GameObject::Find("UICamera");
  return go != nullptr ? go->GetComponent<engine::Camera>() : nullptr;
}

}  // namespace

// The canvas overrides sorting so that the overlay is ordered by its own layer and number instead
// of its parent's. It gets its own raycaster so that the mask and the copy can receive presses.
engine::RectTransform& TutorialOverlay::Root(const std::string& name, engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Rect(name, parent);
  UiShapes::Stretch(root);
  auto& canvas = root.gameObject().AddComponent<engine::Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingLayerName(std::string(UIConfig::SORTING_LAYER_UI));
  canvas.SetSortingOrder(kSortingOrder);
  root.gameObject().AddComponent<engine::GraphicRaycaster>();
  return root;
}

// The mask takes presses across the whole overlay. It must be added before Copy, since later
// children lie above earlier ones and the copy has to stay pressable.
void TutorialOverlay::Blocker(engine::RectTransform& root) {
  engine::RectTransform& dim = UiShapes::Rect("Mask", root);
  UiShapes::Stretch(dim);
  UiShapes::Fill(dim, kDim).SetRaycastTarget(true);
}

engine::Button& TutorialOverlay::Copy(engine::RectTransform& root, const std::string& name) {
  // Size and place are provisional; FollowTarget replaces both as soon as it finds the control.
  engine::RectTransform& rect = UiShapes::Place(name, root, {200, 200}, {0, 0});
  UiShapes::Fill(rect, kGlow).SetRaycastTarget(true);
  return rect.gameObject().AddComponent<engine::Button>();
}

engine::GameObject& TutorialOverlay::Arrow(engine::RectTransform& root) {
  // The holder follows the control; the arrow bobs inside it.
  engine::RectTransform& holder = UiShapes::Place("ArrowPlace", root, kArrowSize, {0, 0});
  engine::RectTransform& rect = UiShapes::Place("arrow", holder, kArrowSize, {0, 0});
  UiShapes::Fill(rect, engine::Color::white(), engine::Resources::LoadSprite(kArrowPicture));
  return rect.gameObject();
}

engine::RectTransform& TutorialOverlay::Hand(engine::RectTransform& parent, float size) {
  engine::RectTransform& hand = UiShapes::Place("hand", parent, {size, size}, {0, 0});
  // With this pivot, positioning the hand puts its fingertip on the point. At size 100 that is 26
  // from the left edge and 96 from the bottom.
  hand.SetPivot(kFingertip);
  UiShapes::Fill(hand, engine::Color::white(), engine::Resources::LoadSprite(kHandPicture));
  return hand;
}

// Searches depth first and returns the first match in child order; the root itself is not tested.
// A child with the right name but no RectTransform is passed over, though its own children are
// still searched.
engine::RectTransform* TutorialOverlay::FindRect(const engine::Transform& root, const std::string& name) {
  for (int i = 0; i < root.childCount(); ++i) {
    engine::Transform* child = root.GetChild(i);
    if (child->gameObject().name() == name) {
      if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) return rect;
    }
    if (engine::RectTransform* found = FindRect(*child, name)) return found;
  }
  return nullptr;
}

void TutorialOverlay::Start() {
  if (auto* canvas = GetComponent<engine::Canvas>()) {
    if (engine::Camera* camera = InterfaceCamera()) canvas->SetWorldCamera(camera);
  }
  FollowTarget();
  if (engine::GameObject* a = arrow.get()) {
    // Measured inside the holder, so the endless bobbing goes on undisturbed while FollowTarget
    // moves the holder.
    arrowStartPosition = a->transform().localPosition();
    tween::DOLocalMoveY(a->transform(), arrowStartPosition.y + kArrowRise, kArrowSeconds)
        ->SetLoops(-1, tween::LoopType::Yoyo);
  }
}

void TutorialOverlay::LateUpdate() { FollowTarget(); }

// The copy takes the control's screen rectangle and the arrow's holder stands above it.
void TutorialOverlay::FollowTarget() {
  engine::RectTransform* target = Target();
  engine::Button* copy = CopyButton();
  if (target == nullptr || copy == nullptr) return;
  auto& rect = static_cast<engine::RectTransform&>(copy->transform());
  const auto corners = target->GetWorldCorners();
  // Corners 0 and 2 are diagonally opposite, so their midpoint is the control's centre.
  const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  const engine::Vector3 scale = rect.lossyScale();
  // A scale near zero, as while a parent is still growing from nothing, would make the division
  // below blow up, so the old placement is kept.
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return;
  // World lengths are divided by the copy's own scale to give its local size: corners 2 units
  // apart at a scale of 0.01 give 200.
  rect.SetSizeDelta({(corners[2].x - corners[0].x) / scale.x, (corners[2].y - corners[0].y) / scale.y});
  rect.SetPosition(centre);
  engine::GameObject* a = arrow.get();
  if (a == nullptr || a->transform().parent() == nullptr) return;
  engine::Transform& holder = *a->transform().parent();
  const engine::Vector3 local = rect.localPosition();
  // Half the control, the gap and half the arrow: for a control 200 tall that is 100 + 30 + 55 =
  // 185 above its centre.
  const float above = rect.sizeDelta().y * 0.5f + kArrowGap + kArrowSize.y * 0.5f;
  holder.SetLocalPosition({local.x, local.y + above, local.z});
}

}  // namespace game
