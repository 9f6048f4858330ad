// Game object creation, activation, component lists and searches.
#include "engine/objects/GameObject.h"

#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

// Splits a path at '/', skipping empty parts.
std::vector<std::string_view> SplitPath(std::string_view path) {
  // The parts are views into path, so its characters must outlive them.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    // A missing '/' is capped to the end, which closes the last part and then ends the loop.
    // "/A//B" gives A and B.
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Needs at least one part, since it reads front(); Find checks this.
GameObject* FindByPathFrom(GameObject& from, const std::vector<std::string_view>& parts) {
  if (from.name() != parts.front()) return nullptr;
  Transform* t = &from.transform();
  for (std::size_t i = 1; i < parts.size() && t != nullptr; ++i) {
    t = t->Find(parts[i]);
  }
  if (t == nullptr || !t->gameObject().activeInHierarchy()) return nullptr;
  return &t->gameObject();
}

GameObject* SearchTree(GameObject& go, const std::vector<std::string_view>& parts) {
  // A path that fails here does not end the search: a deeper object with the same first name is
  // still tried.
  if (auto* found = FindByPathFrom(go, parts)) return found;
  Transform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    if (auto* found = SearchTree(t.GetChild(i)->gameObject(), parts)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject::GameObject(Key, std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children go first, while this object's components and transform still exist for them.
  children_.clear();
  while (!components_.empty()) components_.pop_back();  // the transform goes last
}

GameObject& GameObject::CreateInternal(std::string name, Transform* parent,
                                       std::unique_ptr<Transform> transform) {
  auto owned = std::make_unique<GameObject>(Key{}, std::move(name));
  // Stays valid after the moves below, because they hand over ownership and leave the object in
  // place.
  GameObject& go = *owned;
  transform->gameObject_ = &go;
  go.transform_ = transform.get();
  go.components_.push_back(std::move(transform));
  World& world = World::Get();
  // A destroyed parent counts as none, so the new object becomes a root.
  if (parent != nullptr && parent->alive()) {
    GameObject& p = parent->gameObject();
    go.parent_ = &p;
    // Under an inactive parent the object starts inactive, although its own activeSelf_ is true.
    go.activeInHierarchy_ = p.activeInHierarchy_;
    p.children_.push_back(std::move(owned));
  } else {
    world.AddRoot(std::move(owned), world.activeScene());
  }
  return go;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || !alive()) return;
  // Set before the refresh, which works from the new flag. Under an inactive parent this changes
  // activeSelf but not activeInHierarchy.
  activeSelf_ = active;
  World::Get().RefreshActive(*this);
}

Scene& GameObject::scene() const {
  // Only roots hold scene_, so the walk must reach the top before reading it.
  const GameObject* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return *root->scene_;
}

Component& GameObject::AddComponentInternal(std::unique_ptr<Component> component) {
  // The owner link and the list entry come before Reconcile, so an Awake run from there can
  // already use transform() and find its own component.
  component->gameObject_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  World& world = World::Get();
  world.Register(c);
  world.Reconcile(c);
  return c;
}

void GameObject::Collect(Inactive inactive, bool (*match)(const Component&), bool firstOnly,
                         std::vector<Component*>& out) const {
  // Skips the whole subtree, as nothing below an inactive object is active in the hierarchy.
  if (inactive == Inactive::Exclude && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->alive() && match(*c)) {
      out.push_back(c.get());
      if (firstOnly) return;
    }
  }
  for (const auto& child : children_) {
    child->Collect(inactive, match, firstOnly, out);
    // Stops every level once something is found, so a firstOnly call must start with an empty out.
    if (firstOnly && !out.empty()) return;
  }
}

GameObject* GameObject::Find(std::string_view name) {
  const bool fromRoot = !name.empty() && name.front() == '/';
  const auto parts = SplitPath(name);
  // An empty name or a lone "/" has no parts and finds nothing.
  if (parts.empty()) return nullptr;
  for (Scene* scene : World::Get().loadedScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      GameObject* found = fromRoot ? FindByPathFrom(*root, parts) : SearchTree(*root, parts);
      if (found != nullptr) return found;
    }
  }
  return nullptr;
}

}  // namespace engine
