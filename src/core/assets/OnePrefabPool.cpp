// One effect pool.
#include "core/assets/OnePrefabPool.h"

#include <algorithm>
#include <utility>

#include "core/log/DebugUtils.h"
#include "core/assets/objType.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

// "Effect/Eff/DX/DX_Green" -> "DX_Green", as the loaded template is named.
std::string TemplateName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // The + 1 drops the slash itself; a path without any slash is already a bare name and is
  // returned whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Init runs in the body rather than in the initializer list because it reads Prefab,
// CollectionObj, PrefabForInstantiateNum and name, which must all be set by then.
OnePrefabPool::OnePrefabPool(int32_t name, std::string prefab, int prefabForInstantiateNum,
                             engine::Handle<engine::GameObject> collectionObj)
    : Prefab(std::move(prefab)),
      CollectionObj(std::move(collectionObj)),
      PrefabForInstantiateNum(prefabForInstantiateNum),
      name(name) {
  Init();
}

void OnePrefabPool::Init() {
  engine::Transform* parent = CollectionObj ? &CollectionObj->transform() : nullptr;
  PrefabCollection = &engine::GameObject::Create(TemplateName(Prefab) + "_Collection", parent);
  // A negative count is raised to 0 before the cast, since -1 as a size_t would ask for an
  // enormous reservation; MakeCopies treats a negative count as nothing to do.
  PrefabDeActiveList.reserve(static_cast<std::size_t>(std::max(PrefabForInstantiateNum, 0)));
  if (!engine::Prefabs::Exists(Prefab)) {
    DebugUtils::LogError(DebugType::Effect,
                         "Effect pool " + std::to_string(name) + " has no template at " + Prefab);
    // The pool stays usable without copies: Spawn asks Exists again on each call, so a template
    // registered later still lets it grow.
    return;
  }
  MakeCopies(PrefabForInstantiateNum);
}

void OnePrefabPool::MakeCopies(int count) {
  for (int i = 0; i < count; ++i) {
    engine::Transform* holder = PrefabCollection ? &PrefabCollection->transform() : nullptr;
    engine::GameObject* copy = engine::Prefabs::Instantiate(Prefab, holder);
    if (copy == nullptr) return;  // the factory failed; logged by the engine
    copy->SetActive(false);
    // The tag carries the pool's id, which is how PoolManager::PoolOf finds the way back from a
    // bare object to this pool.
    copy->AddComponent<objType>().type = name;
    PrefabDeActiveList.emplace_back(copy);
  }
}

engine::GameObject* OnePrefabPool::TakeFree() {
  while (!PrefabDeActiveList.empty()) {
    // The pointer is read before the erase, which destroys the handle at the front. Taking from
    // the front while DeSpawn appends at the back reuses the copy that has rested longest.
    engine::GameObject* first = PrefabDeActiveList.front().get();
    PrefabDeActiveList.erase(PrefabDeActiveList.begin());
    if (first != nullptr) return first;
    DebugUtils::Log(DebugType::Effect,
                    std::to_string(name) + "       PrefabDeActiveList[0] is null ");
  }
  return nullptr;
}

// Growth has two chances. An empty list grows first; a list holding only destroyed copies looks
// non-empty, so TakeFree drains it and the second growth follows. With two dead handles, both are
// dropped, four copies are made, one is handed out and three stay free.
engine::GameObject* OnePrefabPool::Spawn(bool isActive) {
  const bool hasTemplate = engine::Prefabs::Exists(Prefab);
  if (PrefabDeActiveList.empty() && hasTemplate) MakeCopies(kGrowBy);
  engine::GameObject* copy = TakeFree();
  if (copy == nullptr && hasTemplate) {
    // Every free copy had been destroyed elsewhere.
    MakeCopies(kGrowBy);
    copy = TakeFree();
  }
  if (copy == nullptr) {
    DebugUtils::LogError(DebugType::Effect, "Effect pool " + std::to_string(name) +
                                                " has no free copy and cannot make one from " +
                                                Prefab);
    return nullptr;
  }
  PrefabActiveList.emplace_back(copy);
  // Show comes before SetActive, so the alphas left by an earlier fade are replaced before the
  // copy becomes active.
  if (auto* effect = copy->GetComponent<objType>()) effect->Show();
  copy->SetActive(isActive);
  return copy;
}

bool OnePrefabPool::IsHandedOut(const engine::GameObject& copy) const {
  return std::any_of(PrefabActiveList.begin(), PrefabActiveList.end(),
                     [&copy](const auto& handed) { return handed == &copy; });
}

void OnePrefabPool::DeSpawn(engine::GameObject* prefabToPool) {
  // The null test has to come first, as the other two use the object. Requiring a handed-out copy
  // also stops a second return, which would list the copy twice and let two callers receive it.
  if (prefabToPool == nullptr || !prefabToPool->alive() || !IsHandedOut(*prefabToPool)) return;
  prefabToPool->SetActive(false);
  std::erase_if(PrefabActiveList, [prefabToPool](const auto& handed) { return handed == prefabToPool; });
  PrefabDeActiveList.emplace_back(prefabToPool);
  engine::Transform* holder = PrefabCollection ? &PrefabCollection->transform() : nullptr;
  // The copy may sit under a caller's parent by now, so it is moved back below the holder, or
  // given a null parent when the holder is gone.
  prefabToPool->transform().SetParent(holder, engine::Reparent::KeepLocal);
}

}  // namespace game
