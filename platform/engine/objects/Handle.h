// Weak handle to a game object or component: reads as empty once the target is destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/objects/Object.h"

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads like a null pointer
  Handle(T* target) {        // NOLINT: handles are taken from plain pointers everywhere
    if (target != nullptr && target->alive()) {
      target_ = target;
      life_ = static_cast<const Object*>(target)->life();
    }
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {}  // NOLINT

  // The target, or nullptr once it is destroyed.
  T* get() const { return life_ != nullptr && life_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    target_ = nullptr;
    life_.reset();
  }

  // Same target (two empty handles are equal, whatever they once pointed at).
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  // The same target as another type, empty when it is not one.
  template <class U>
  Handle<U> As() const {
    return Handle<U>(dynamic_cast<U*>(get()));
  }

 private:
  template <class U>
  friend class Handle;
  T* target_ = nullptr;
  std::shared_ptr<const ObjectLife> life_;
};

}  // namespace engine
