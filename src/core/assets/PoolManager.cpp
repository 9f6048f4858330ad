// The pools of effect objects keyed by integer id.
#include "core/assets/PoolManager.h"

#include <utility>
#include <vector>

#include "core/app/ActionUpdate.h"
#include "core/log/DebugUtils.h"
#include "core/app/UpdateManager.h"
#include "core/assets/objType.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"

namespace game {

// Maps integer ids to effect pools, lends their copies out and takes them back. Init must run
// before AddObjPool, because each pool is built under the holder that Init creates. SpawnEffect
// finds a pool by id, while the way back starts from the object: PoolOf reads the id from its
// objType. Delayed returns wait in a per-frame update on the UpdateManager, and the bulk
// operations share ForEachHandedOut.
PoolManager& PoolManager::Ins() {
  static PoolManager manager;
  return manager;
}

void PoolManager::Init() {
  PoolScriptsDic.clear();
  engine::GameObject& holder = engine::GameObject::Create("PoolObjParent");
  engine::Object::DontDestroyOnLoad(&holder);
  poolObjParent = &holder;
}

void PoolManager::AddObjPool(int32_t name, std::string Obj, int Num) {
  // The check cannot be left to emplace: its argument is built first, so a duplicate id would
  // already have created a collection object and copies in the scene.
  if (PoolScriptsDic.contains(name)) {
    DebugUtils::LogError(DebugType::Effect,
                         "Effect pool " + std::to_string(name) + " is already registered");
    return;
  }
  PoolScriptsDic.emplace(name, std::make_unique<OnePrefabPool>(name, std::move(Obj), Num, poolObjParent));
}

void PoolManager::ClearDic() { PoolScriptsDic.clear(); }

OnePrefabPool* PoolManager::FindPool(int32_t name) const {
  const auto it = PoolScriptsDic.find(name);
  return it != PoolScriptsDic.end() ? it->second.get() : nullptr;
}

OnePrefabPool* PoolManager::PoolOf(const engine::GameObject& copy) const {
  const auto* effect = copy.GetComponent<objType>();
  // An object without an objType, or with an id that has no pool, gives null, which callers take
  // as not pooled.
  return effect != nullptr ? FindPool(effect->type) : nullptr;
}

engine::GameObject* PoolManager::SpawnEffect(int32_t name, bool isActive) {
  OnePrefabPool* pool = FindPool(name);
  if (pool == nullptr) {
    DebugUtils::LogError(DebugType::Effect, "No effect pool with id " + std::to_string(name));
    return nullptr;
  }
  return pool->Spawn(isActive);
}

engine::GameObject* PoolManager::SpawnEffect(int32_t name, engine::Transform* parent, bool isActive) {
  engine::GameObject* copy = SpawnEffect(name, isActive);
  if (copy == nullptr || parent == nullptr) return copy;
  copy->transform().SetParent(parent, engine::Reparent::KeepLocal);
  const UpdateManager* loop = UpdateManager::Instance();
  // Pausing has to follow the spawn, because Spawn calls Show and that enables the animations
  // again.
  if (loop != nullptr && loop->isPause) {
    if (auto* effect = copy->GetComponent<objType>()) effect->Pause();
  }
  return copy;
}

void PoolManager::DeSpawnEffect(engine::GameObject* obj, float time, std::function<void()> action) {
  if (obj == nullptr) return;
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) {
    DebugUtils::LogError(DebugType::Effect, "No frame loop to return the effect " + obj->name());
    return;
  }
  // The update holds a handle instead of the raw pointer, so it can tell when the object was
  // destroyed during the wait.
  engine::Handle<engine::GameObject> copy(obj);
  float elapsed = 0.0f;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [this, copy, time, elapsed, action = std::move(action)](float deltaTime) mutable {
        // The test comes before the addition, so the return happens on the tick after the time is
        // reached. With time 0.5 and ticks of 0.25, the first two ticks bring elapsed to 0.5 and
        // the third returns the copy; with time 0 the first tick does.
        if (elapsed < time) {
          elapsed += deltaTime;
          return false;
        }
        // A copy destroyed during the wait ends the update without running the action.
        if (!copy) return true;
        if (action) action();
        engine::GameObject* go = copy.get();
        if (go == nullptr) return true;  // the action took it away
        // The pool is looked up now and not when the return was requested, so after ClearDic the
        // copy finds no pool and is destroyed.
        if (OnePrefabPool* pool = PoolOf(*go)) {
          // A copy already returned (by DeSpawnAllEffect, say) is not returned twice.
          if (pool->IsHandedOut(*go)) pool->DeSpawn(go);
        } else {
          engine::Object::Destroy(go);
        }
        return true;
      }));
}

// The template can be defined here because it is private and its callers are in this source file.
template <class F>
void PoolManager::ForEachHandedOut(F&& f) {
  // Over copies of the lists: returning a copy changes them.
  std::vector<OnePrefabPool*> pools;
  for (const auto& entry : PoolScriptsDic) pools.push_back(entry.second.get());
  for (OnePrefabPool* pool : pools) {
    const auto handedOut = pool->PrefabActiveList;
    // Walks from the newest copy to the oldest. The index is unsigned, so it is compared before it
    // is lowered: size 3 visits 2, 1, 0 and then stops.
    for (auto i = handedOut.size(); i-- > 0;) {
      // The handle is resolved only when its turn comes, so a copy destroyed by an earlier call of
      // f is skipped.
      if (engine::GameObject* go = handedOut[i].get()) f(*pool, *go);
    }
  }
}

void PoolManager::DeSpawnAllEffect() {
  ForEachHandedOut([this](OnePrefabPool& holder, engine::GameObject& go) {
    // The copy's tag must lead back to the very pool that lists it; a missing or changed tag fails
    // this test.
    if (PoolOf(go) == &holder) {
      holder.DeSpawn(&go);
      return;
    }
    // Not one of this pool's copies: it cannot go back, so it goes.
    std::erase_if(holder.PrefabActiveList, [&go](const auto& h) { return h == &go; });
    engine::Object::Destroy(&go);
  });
  // Copies destroyed while handed out can never come back.
  for (const auto& entry : PoolScriptsDic) {
    std::erase_if(entry.second->PrefabActiveList, [](const auto& h) { return !h; });
  }
}

void PoolManager::PauseEffect() {
  ForEachHandedOut([](OnePrefabPool&, engine::GameObject& go) {
    if (auto* effect = go.GetComponent<objType>()) effect->Pause();
  });
}

void PoolManager::PlayEffect() {
  ForEachHandedOut([](OnePrefabPool&, engine::GameObject& go) {
    if (auto* effect = go.GetComponent<objType>()) effect->Play();
  });
}

}  // namespace game
