// The pools of effect objects keyed by integer id: copies made in advance, handed out, returned
// after a delay on game-scene time, and paused and resumed with the game.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/assets/OnePrefabPool.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace engine {
class Transform;
}

namespace game {

// Main thread only. The pools own their copies; callers borrow them between SpawnEffect and
// DeSpawnEffect.
class PoolManager {
 public:
  // The manager, created on first use.
  static PoolManager& Ins();

  // Empties the map and makes a fresh holder "PoolObjParent" that survives scene loads; an
  // earlier holder and its copies stay where they are.
  void Init();
  // A pool of `Num` advance copies of the template at path `Obj`. An id already present is
  // refused (logged) and nothing is made.
  void AddObjPool(int32_t name, std::string Obj, int Num);
  // Forgets every pool; the objects stay.
  void ClearDic();

  // A copy from pool `name`, placed under `parent` (local placement kept) and paused at once
  // while the game is paused. Null, logged, for an id without a pool or a pool that cannot
  // supply a copy.
  engine::GameObject* SpawnEffect(int32_t name, engine::Transform* parent, bool isActive);
  // A copy from pool `name`, neither placed nor paused.
  engine::GameObject* SpawnEffect(int32_t name, bool isActive);
  // Returns `obj` to its pool once `time` seconds of game-scene time have passed, running
  // `action` (may be empty) just before. Skipped if the copy is destroyed first or has been
  // returned meanwhile; dropped by UpdateManager::ClearLoopData. Objects that are not pooled
  // copies are destroyed instead.
  void DeSpawnEffect(engine::GameObject* obj, float time, std::function<void()> action);
  // Returns every handed-out copy of every pool at once.
  void DeSpawnAllEffect();

  // Pause or resume every handed-out effect copy.
  void PauseEffect();
  void PlayEffect();

  engine::Handle<engine::GameObject> poolObjParent;
  std::map<int32_t, std::unique_ptr<OnePrefabPool>> PoolScriptsDic;

 private:
  // The pool a copy belongs to by its objType, or null.
  OnePrefabPool* PoolOf(const engine::GameObject& copy) const;
  OnePrefabPool* FindPool(int32_t name) const;
  template <class F>
  void ForEachHandedOut(F&& f);
};

}  // namespace game
