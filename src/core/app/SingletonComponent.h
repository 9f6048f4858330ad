// The one single-instance form of the game's components. A component derives from it beside its
// engine base, claims the instance when it wakes and names its own accessor after it:
//
//   class LifeManager : public engine::Component, public SingletonComponent<LifeManager, InstancePolicy::KeepFirst> {
//    public:
//     static LifeManager* Instance() { return Current(); }
//    protected:
//     void Awake() override { if (!ClaimInstance()) return; ... }
//   };
//
// The instance is held weakly: once its object is destroyed it reads as null.
#pragma once

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Object.h"

namespace game {

enum class InstancePolicy {
  // The newest awake copy is the instance: a scene's own manager, replaced with its scene.
  LastWins,
  // The first copy stays the instance for the whole run and outlives scene loads; a later copy
  // destroys its own object when it wakes.
  KeepFirst,
  // The first copy stays the instance; later copies live on beside it without being it.
  FirstWins,
};

template <class T, InstancePolicy Policy = InstancePolicy::LastWins>
class SingletonComponent {
 protected:
  SingletonComponent() = default;
  ~SingletonComponent() = default;

  // The instance; null before one has woken and once it is destroyed.
  static T* Current() { return instance_.get(); }

  // Called first thing when the component wakes. False when this copy is not the instance (a
  // later copy under KeepFirst, whose object is then on its way out, or under FirstWins): the
  // rest of its waking is to be skipped.
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    if constexpr (Policy != InstancePolicy::LastWins) {
      if (instance_ && instance_.get() != self) {
        if constexpr (Policy == InstancePolicy::KeepFirst) engine::Object::Destroy(&self->gameObject());
        return false;
      }
    }
    instance_ = self;
    if constexpr (Policy == InstancePolicy::KeepFirst) engine::Object::DontDestroyOnLoad(&self->gameObject());
    return true;
  }

  bool IsInstance() const { return instance_.get() == static_cast<const T*>(this); }

  // Forgets the instance when it is this copy, for a component that lets go before it is
  // destroyed.
  void ReleaseInstance() {
    if (IsInstance()) instance_.reset();
  }

  // The instance, made on a new object of that name (kept across scene loads) when there is none.
  static T& CurrentOrCreate(const char* objectName) {
    if (T* existing = Current()) return *existing;
    engine::GameObject& carrier = engine::GameObject::Create(objectName);
    engine::Object::DontDestroyOnLoad(&carrier);
    T& made = carrier.AddComponent<T>();
    // A component that did not claim the instance when it woke is the instance all the same.
    if (Current() == nullptr) instance_ = &made;
    return *Current();
  }

 private:
  static inline engine::Handle<T> instance_;
};

}  // namespace game
