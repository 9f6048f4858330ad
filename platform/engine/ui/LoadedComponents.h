// Every component of a type on active objects of the loaded scenes, in hierarchy order
// (scenes in load order, roots in order, depth first, parents before children).
#pragma once

#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/World.h"

namespace engine {

template <class T>
std::vector<T*> LoadedComponents() {
  std::vector<T*> out;
  for (Scene* scene : World::Get().loadedScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      for (T* c : root->GetComponentsInChildren<T>()) out.push_back(c);
    }
  }
  return out;
}

}  // namespace engine
