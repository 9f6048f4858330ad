// Placement arithmetic (parent chain walks) and sibling order.
#include "engine/objects/Transform.h"

#include <algorithm>
#include <string>

#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

// Converts placement between local and world space and keeps the order of siblings. The local
// values are the only placement stored; world values are worked out anew on each call by walking
// up through parent(), so they cost more the deeper the object sits. The tree itself belongs to
// the game objects: parent() and the child lookups read it there, and SetParent hands the move to
// World, which also delivers the activation hooks.
float SafeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// Per axis, so a flattened axis gives 0 instead of infinity: {6, 5, 8} by {2, 0, 4} is {3, 0, 2}.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)};
}

}  // namespace

Transform::~Transform() = default;

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent_;
  return p != nullptr ? p->transform_ : nullptr;
}

// Exact comparison is enough, since a near miss merely takes the longer path to the same point.
bool Transform::Unturned() const {
  return localRotation_.x == 0.0f && localRotation_.y == 0.0f && localRotation_.z == 0.0f &&
         localRotation_.w == 1.0f && localScale_.x == 1.0f && localScale_.y == 1.0f &&
         localScale_.z == 1.0f;
}

// Scale, then rotation, then offset, then the same in each parent. With scale 2 at x = 10 under a
// plain parent at x = 5, local x = 1 becomes 12 and then 17.
Vector3 Transform::TransformPoint(Vector3 local) const {
  // Most holders are neither turned nor scaled; the rotation and scale would leave the point as it is.
  const Vector3 inParent = Unturned() ? localPosition_ + local
                                      : localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  const Transform* p = parent();
  return p != nullptr ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the outermost parent inwards: in the same example 17 becomes 12, then
// 2, then 1. An axis scaled to zero can't be undone and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* p = parent();
  const Vector3 inParent = p != nullptr ? p->InverseTransformPoint(world) : world;
  if (Unturned()) return inParent - localPosition_;
  return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                    localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
  return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition_ = p != nullptr ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p != nullptr ? p->rotation() * localRotation_ : localRotation_;
}

// The parent's inverse stands on the left because rotation() multiplies parent by local.
// Normalizing keeps rounding from building up over repeated calls.
void Transform::SetRotation(Quaternion world) {
  const Transform* p = parent();
  localRotation_ = (p != nullptr ? Quaternion::Inverse(p->rotation()) * world : world).normalized();
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p != nullptr ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* newParent, Reparent keep) {
  GameObject& go = gameObject();
  // Leaves the sibling index alone, where a reattach would move the object to the end.
  if (newParent == parent()) return;
  // IsChildOf is true for the transform itself too, so this one test covers both cases. A loop in
  // the parent chain would keep every upward walk from ending.
  if (newParent != nullptr && newParent->IsChildOf(*this)) {
    Debug::LogError("Cannot make '" + go.name() + "' a child of itself or of its own descendant '" +
                    newParent->gameObject().name() + "'");
    return;
  }
  if (keep == Reparent::KeepWorld) {
    // The new local values are fixed before the move, so hooks run by it see the final placement.
    const Vector3 worldPosition = position();
    // All three world values are read before any local one is written, as each depends on the
    // local values.
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    if (newParent != nullptr) {
      localPosition_ = newParent->InverseTransformPoint(worldPosition);
      localRotation_ = (Quaternion::Inverse(newParent->rotation()) * worldRotation).normalized();
      localScale_ = SafeDivide(worldScale, newParent->lossyScale());
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  // Taken before the move, because Detach clears the object's own scene pointer.
  Scene* rootScene = &go.scene();
  World::Get().Reattach(go, newParent != nullptr ? &newParent->gameObject() : nullptr, rootScene);
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::childCount() const { return static_cast<int>(gameObject().children_.size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject().children_;
  if (index < 0 || index >= static_cast<int>(children.size())) {
    Debug::LogError("Transform child out of bounds: index " + std::to_string(index) + " of '" +
                    gameObject().name() + "' with " + std::to_string(children.size()) +
                    " children");
    return nullptr;
  }
  return children[static_cast<std::size_t>(index)]->transform_;
}

// Takes the first child with a matching name at each step and doesn't go back to try a later one
// of the same name. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  std::size_t start = 0;
  while (start <= path.size() && t != nullptr) {
    // For "a/b" the parts are [0, 1) and [2, 3); start then becomes 4, past the size, and the loop
    // ends.
    const std::size_t end = std::min(path.find('/', start), path.size());
    // Empty parts are skipped, so "/a//b" finds the same as "a/b".
    if (end > start) {
      const std::string_view part = path.substr(start, end - start);
      const Transform* next = nullptr;
      for (const auto& child : t->gameObject().children_) {
        if (child->name() == part) {
          next = child->transform_;
          break;
        }
      }
      t = next;
    }
    start = end + 1;
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  auto& siblings = World::Get().SiblingsOf(gameObject());
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == &gameObject()) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = World::Get().SiblingsOf(gameObject());
  const int from = GetSiblingIndex();
  // The object is in its own sibling list, so the list has at least one entry and the upper bound
  // isn't negative.
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto first = siblings.begin();
  if (from < to) {
    // The siblings between close the gap and keep their order: in A B C D, moving A to 2 gives B C
    // A D.
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else if (from > to) {
    // The other way round: in A B C D, moving D to 1 gives A D B C.
    std::rotate(first + to, first + from, first + from + 1);
  }
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(World::Get().SiblingsOf(gameObject()).size()) - 1);
}

}  // namespace engine
