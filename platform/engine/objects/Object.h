// Base of everything in a scene that can be destroyed and referred to by weak handles.
#pragma once

#include <memory>

namespace engine {

// Shared between an object and the handles to it; cleared when the object is destroyed.
struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the whole run; never reused.
  int GetInstanceID() const { return instanceId_; }
  // False once destroyed (handles then read as empty); true while a deferred destroy waits.
  bool alive() const { return life_->alive; }
  const std::shared_ptr<const ObjectLife>& life() const { return lifeView_; }

  // Destroys a game object (with its children) or a component at the end of the frame.
  // Null and already destroyed objects are ignored.
  static void Destroy(Object* obj);
  // Destroys at once: OnDisable and OnDestroy run before this returns.
  static void DestroyImmediate(Object* obj);
  // Keeps a root game object (or a component's root object) across scene loads.
  static void DontDestroyOnLoad(Object* obj);

 protected:
  Object();

 private:
  friend class World;
  std::shared_ptr<ObjectLife> life_ = std::make_shared<ObjectLife>();
  std::shared_ptr<const ObjectLife> lifeView_ = life_;
  int instanceId_ = 0;
  bool destroyQueued_ = false;
  bool destroying_ = false;
};

}  // namespace engine
