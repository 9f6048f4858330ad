// Template registry. A copy is built under an inactive holder, so that no Awake runs before the
// whole tree exists; moving it out then wakes it in hierarchy order.
#include "engine/objects/Prefabs.h"

#include <map>

#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

std::map<std::string, Prefabs::Factory, std::less<>>& Factories() {
  static std::map<std::string, Prefabs::Factory, std::less<>> factories;
  return factories;
}

}  // namespace

void Prefabs::Register(std::string path, Factory factory) {
  Factories()[std::move(path)] = std::move(factory);
}

bool Prefabs::Exists(std::string_view path) {
  return Factories().find(path) != Factories().end();
}

GameObject* Prefabs::Instantiate(std::string_view path, Transform* parent) {
  const auto it = Factories().find(path);
  if (it == Factories().end() || !it->second) {
    Debug::LogError("No object template at '" + std::string(path) + "'");
    return nullptr;
  }
  const Factory factory = it->second;  // a factory may register templates
  GameObject& holder = GameObject::Create("[template " + std::string(path) + "]");
  holder.SetActive(false);
  Handle<GameObject> holderHandle(holder);
  Handle<GameObject> built;
  World::Guard([&] { built = &factory(holder.transform()); });
  if (!holderHandle) {
    Debug::LogError("The template '" + std::string(path) + "' destroyed its own holder");
    return nullptr;
  }
  if (built && built->transform().parent() != &holder.transform()) {
    Debug::LogError("The template '" + std::string(path) +
                    "' must build its root under the parent it is given");
    built.reset();
  }
  if (built) {
    built->SetName(built->name() + "(Clone)");
    if (parent != nullptr && parent->alive()) {
      built->transform().SetParent(parent, Reparent::KeepLocal);
    } else {
      World::Get().Reattach(*built, nullptr, &World::Get().activeScene());
    }
  }
  Object::DestroyImmediate(holderHandle.get());  // with anything else the factory left there
  return built.get();
}

void Prefabs::Reset() { Factories().clear(); }

}  // namespace engine
