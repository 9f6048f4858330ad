// A named object in a scene: it owns its components (the first is always its Transform) and,
// through that transform, its children. Created with GameObject::Create; destroyed with
// Object::Destroy / DestroyImmediate. Refer to it elsewhere through Handle<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  // A new active object under parent, or a root of the active scene. TransformType lets UI
  // objects be made with a RectTransform (any class derived from Transform).
  template <class TransformType = Transform>
  static GameObject& Create(std::string name = "New Game Object", Transform* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Wakes, enables or disables the components of every object whose activeInHierarchy changes;
  // deactivation also stops their routines.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  // The scene holding this object's root.
  Scene& scene() const;

  // Awake and OnEnable run inside this call when the object is active in the hierarchy.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth first, this object first; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(Inactive inactive = Inactive::Exclude) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Exclude) const;

  // An active object by name in any loaded scene (depth first, roots in order). A name with
  // '/' is a path: "/A/B" starts at a root named A, "A/B" at any object named A.
  static GameObject* Find(std::string_view name);

 private:
  friend class World;
  friend class Transform;
  struct Key {};

 public:
  GameObject(Key, std::string name);  // use Create

 private:
  Component& AddComponentInternal(std::unique_ptr<Component> component);
  static GameObject& CreateInternal(std::string name, Transform* parent,
                                    std::unique_ptr<Transform> transform);
  // Components of this object and its descendants, depth first, that pass the check.
  void Collect(Inactive inactive, bool (*match)(const Component&), bool firstOnly,
               std::vector<Component*>& out) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;  // in sibling order
};

template <class TransformType>
GameObject& GameObject::Create(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, TransformType>, "a game object needs a Transform");
  return CreateInternal(std::move(name), parent, std::make_unique<TransformType>());
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be added");
  static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  AddComponentInternal(std::move(component));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->alive()) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->alive()) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(Inactive inactive) const {
  std::vector<Component*> found;
  Collect(inactive, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
          true, found);
  return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(Inactive inactive) const {
  std::vector<Component*> found;
  Collect(inactive, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
          false, found);
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
  return out;
}

// Component's member templates, here because they need GameObject complete.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(Inactive inactive) const {
  return gameObject_->GetComponentInChildren<T>(inactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(Inactive inactive) const {
  return gameObject_->GetComponentsInChildren<T>(inactive);
}

}  // namespace engine

#include "engine/objects/Transform.h"
