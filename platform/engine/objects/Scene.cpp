// Scene root list.
#include "engine/objects/Scene.h"

#include "engine/objects/GameObject.h"

namespace engine {

// Lists a scene's owned roots as plain pointers, leaving out destroyed ones that the list still
// holds.
Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defined here because deleting the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) {
    if (r->alive()) out.push_back(r.get());
  }
  return out;
}

}  // namespace engine
