// Placement of a game object (position, rotation, scale, relative to its parent) and its place
// among its siblings. RectTransform and other layouts derive from it.
#pragma once

#include <string_view>

#include "engine/objects/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// What SetParent keeps: the world placement (local values recomputed) or the local values.
enum class Reparent { KeepWorld, KeepLocal };

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale, per axis (exact without rotated, non-uniformly scaled parents).
  Vector3 lossyScale() const;

  // Moves by an offset in world space.
  void Translate(Vector3 offset) { SetPosition(position() + offset); }

  Transform* parent() const;
  // Null makes the object a root of its scene. Refused (logged) when parent is this transform
  // or one of its descendants. The object becomes the last child of the new parent.
  void SetParent(Transform* parent, Reparent keep = Reparent::KeepWorld);
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  int childCount() const;
  // Null (logged) when out of range.
  Transform* GetChild(int index) const;
  // A descendant by path of child names, "a/b/c"; inactive children are searched too.
  Transform* Find(std::string_view path) const;

  int GetSiblingIndex() const;
  // Clamped into range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Rotation only.
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const;

 private:
  // No local rotation and a scale of one: placement is a plain offset.
  bool Unturned() const;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
