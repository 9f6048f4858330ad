// Engine-internal: the components of one kind that are still alive, in the order they were
// made, for the modules that look them up or step them (cameras, colliders, animators, ...).
#pragma once

#include <vector>

#include "engine/objects/Handle.h"

namespace engine {

template <class T>
class LiveSet {
 public:
  void Add(T& item) { items_.emplace_back(&item); }
  // The live ones, in order; entries of destroyed components are dropped on the way.
  std::vector<T*> Items() {
    std::erase_if(items_, [](const Handle<T>& h) { return !h; });
    std::vector<T*> out;
    out.reserve(items_.size());
    for (const Handle<T>& h : items_) out.push_back(h.get());
    return out;
  }
  // Handles to the live ones, for passes that call out and may destroy components on the way.
  std::vector<Handle<T>> Snapshot() {
    std::erase_if(items_, [](const Handle<T>& h) { return !h; });
    return items_;
  }
  void Clear() { items_.clear(); }

 private:
  std::vector<Handle<T>> items_;
};

}  // namespace engine
