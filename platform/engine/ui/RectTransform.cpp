// Rectangle arithmetic, and keeping anchored positions across changes of a parent rectangle.
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

// Depth first, each parent before its children. Plain transforms are not listed, but the
// rectangles under them are.
void CollectRects(Transform& t, std::vector<RectTransform*>& out) {
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* child = t.GetChild(i);
    if (auto* rect = dynamic_cast<RectTransform*>(child)) out.push_back(rect);
    CollectRects(*child, out);
  }
}

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

RectTransform::~RectTransform() = default;

// What is stored is the local position; the anchored one is derived from anchors, pivot and the
// parent's rectangle. A change to any of these would shift it, here and in stretched descendants,
// so all are read before the change and written back after it. This walks the whole subtree, which
// is why the setters return early when nothing changes.
template <class Change>
void RectTransform::KeepingAnchoredPositions(Change change) {
  std::vector<RectTransform*> below;
  CollectRects(*this, below);
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  kept.reserve(below.size() + 1);
  kept.emplace_back(this, anchoredPosition());
  for (RectTransform* r : below) kept.emplace_back(r, r->anchoredPosition());
  change();
  // Parents come before their children, and a child's reference depends only on its
  // parent's rectangle, never on the parent's position.
  for (auto& [rect, position] : kept) rect->SetAnchoredPosition(position);
}

// Only the direct parent counts; under a plain Transform, or with no parent, the result is a
// default Rect.
Rect RectTransform::ParentRect() const {
  if (const auto* parentRect = dynamic_cast<const RectTransform*>(parent())) {
    return parentRect->rect();
  }
  return {};
}

Vector2 RectTransform::AnchorReference() const {
  const Rect p = ParentRect();
  // The pivot picks the point between the anchors on each axis: anchors 0 and 1 with pivot 0.5
  // give 0.5, the middle of the parent.
  const Vector2 anchor = Lerp(anchorMin_, anchorMax_, pivot_);
  return {p.x + p.width * anchor.x, p.y + p.height * anchor.y};
}

// Worked out on every call, up through the parent rectangles. In a parent 200 wide, anchors 0 and
// 1 with sizeDelta -20 give a width of 180; with pivot 0.5, x is -90, since the pivot is the
// origin.
Rect RectTransform::rect() const {
  const Rect p = ParentRect();
  const Vector2 size{p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3 local = localPosition();
  return Vector2{local.x, local.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  const Vector2 reference = AnchorReference();
  const Vector3 local = localPosition();
  // Only x and y follow the anchors; z is kept.
  SetLocalPosition({reference.x + position.x, reference.y + position.y, local.z});
}

void RectTransform::SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, anchorMax_); }

void RectTransform::SetAnchorMax(Vector2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  // Both anchors change in one step, so positions are saved and restored once.
  KeepingAnchoredPositions([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::SetPivot(Vector2 pivot) {
  if (pivot == pivot_) return;
  KeepingAnchoredPositions([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 size) {
  if (size == sizeDelta_) return;
  KeepingAnchoredPositions([&] { sizeDelta_ = size; });
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 shift = offset - offsetMin();
  const Vector2 position = anchoredPosition();
  SetSizeDelta(sizeDelta_ - shift);
  SetAnchoredPosition(position + Vector2::Scale(shift, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 shift = offset - offsetMax();
  const Vector2 position = anchoredPosition();
  SetSizeDelta(sizeDelta_ + shift);
  // The opposite corner stays put, so the pivot moves by its own share of the shift: 20 wider with
  // pivot 0.5 moves it by 10.
  SetAnchoredPosition(position + Vector2::Scale(shift, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect p = ParentRect();
  Vector2 delta = sizeDelta_;
  const float span = axis == Axis::Horizontal ? p.width * (anchorMax_.x - anchorMin_.x)
                                              : p.height * (anchorMax_.y - anchorMin_.y);
  // The anchors already give the span, so only the difference is stored: size 150 over a span of
  // 200 is -50.
  SetAxisValue(delta, axis, size - span);
  SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  // Starts at the lower left of the rectangle's own axes, then upper left, upper right and lower
  // right; callers that index the corners rely on this order.
  return {TransformPoint({r.xMin(), r.yMin(), 0.0f}), TransformPoint({r.xMin(), r.yMax(), 0.0f}),
          TransformPoint({r.xMax(), r.yMax(), 0.0f}), TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

}  // namespace engine
