// Delivering one event to the handlers of an object, or of the nearest object above it that
// has one. Only active and enabled components receive; an exception from one is logged.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/World.h"

namespace engine {

class ExecuteEvents {
 public:
  template <class Handler>
  static bool CanHandle(const GameObject& go) {
    for (Component* c : go.GetComponents<Component>()) {
      if (dynamic_cast<Handler*>(c) != nullptr && c->isActiveAndEnabled()) return true;
    }
    return false;
  }

  // Calls `call(handler)` on every handler of the object; false when it has none.
  template <class Handler, class Call>
  static bool Execute(GameObject* go, Call call) {
    if (go == nullptr || !go->alive()) return false;
    // Handles: a handler may destroy the object or its other components.
    std::vector<Handle<Component>> receivers;
    for (Component* c : go->GetComponents<Component>()) {
      if (dynamic_cast<Handler*>(c) != nullptr) receivers.emplace_back(c);
    }
    bool any = false;
    for (const Handle<Component>& h : receivers) {
      Component* c = h.get();
      if (c == nullptr || !c->isActiveAndEnabled()) continue;
      any = true;
      World::Guard([&] { call(*dynamic_cast<Handler*>(c)); });
    }
    return any;
  }

  // The object itself or the nearest one above that handles the event; null when none does.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go != nullptr ? &go->transform() : nullptr; t != nullptr; t = t->parent()) {
      if (CanHandle<Handler>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
  }

  // Delivers to GetEventHandler's object; returns it (empty when nobody handled the event,
  // or when a handler destroyed it).
  template <class Handler, class Call>
  static Handle<GameObject> ExecuteHierarchy(GameObject* go, Call call) {
    const Handle<GameObject> target = GetEventHandler<Handler>(go);
    if (target) Execute<Handler>(target.get(), call);
    return target;
  }
};

}  // namespace engine
